/*
 * Turns Qt keys and modifiers into the keysyms and modifier bits that X uses. Which of Mod1 to
 * Mod5 carries Alt, Super or NumLock depends on the server's map, so modifierMasks reads it and
 * maskFor builds on the result. Nothing is cached: each modifierMasks call asks the server again.
 */
#include "platform/linux/X11Keys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace x11keys {

unsigned long keysymForKey(Qt::Key key) {
    const int k = int(key);
    // Both ranges run without gaps, so the offset carries over: Key_C is 2 past Key_A and gives
    // XK_c.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return XK_a + (k - Qt::Key_A);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F35) return XK_F1 + (k - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Space: return XK_space;
    case Qt::Key_Return: return XK_Return;
    // Qt's Key_Enter is the one on the keypad; the main key is Key_Return.
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Insert: return XK_Insert;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_PageUp: return XK_Prior;
    case Qt::Key_PageDown: return XK_Next;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_Print: return XK_Print;
    case Qt::Key_Pause: return XK_Pause;
    default: break;
    }
    // Digits and punctuation: Qt's key code is the character, as is the keysym.
    if (k > 0x20 && k < 0x7f) return unsigned(k);
    return 0;
}

ModifierMasks modifierMasks(Display* display) {
    ModifierMasks masks;
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map) return masks;
    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    const KeyCode meta = XKeysymToKeycode(display, XK_Meta_L);
    const KeyCode super = XKeysymToKeycode(display, XK_Super_L);
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    // Rows 3..7 are Mod1..Mod5.
    for (int row = 3; row < 8; ++row) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            const KeyCode code = map->modifiermap[row * map->max_keypermod + i];
            // Unused slots hold 0, and XKeysymToKeycode also gives 0 for a keysym on no key.
            // Without this check an absent Super would match every empty slot.
            if (!code) continue;
            // The row number is the bit's position: row 3 gives 8, which is Mod1Mask, and row 6
            // gives 64, Mod4Mask.
            const unsigned int bit = 1u << row;
            if (code == alt || (code == meta && !masks.alt)) masks.alt |= bit;
            if (code == super) masks.super |= bit;
            if (code == numLock) masks.numLock |= bit;
        }
    }
    XFreeModifiermap(map);
    // Alt and NumLock get their usual bits when no row named them; super stays 0, and maskFor puts
    // Mod4Mask in its place.
    if (!masks.alt) masks.alt = Mod1Mask;
    if (!masks.numLock) masks.numLock = Mod2Mask;
    return masks;
}

unsigned int maskFor(Qt::KeyboardModifiers modifiers, const ModifierMasks& masks) {
    unsigned int mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= ShiftMask;
    if (modifiers & Qt::ControlModifier) mask |= ControlMask;
    if (modifiers & Qt::AltModifier) mask |= masks.alt;
    if (modifiers & Qt::MetaModifier) mask |= masks.super ? masks.super : Mod4Mask;
    return mask;
}

}  // namespace x11keys
