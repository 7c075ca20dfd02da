#pragma once

#include <QKeyCombination>

typedef struct _XDisplay Display;

namespace x11keys {

// The X keysym of a Qt key (letters as their lower-case keysym), or 0 when there is none.
unsigned long keysymForKey(Qt::Key key);

// The modifier bits of this display's modifier map.
struct ModifierMasks {
    unsigned int alt = 0;
    unsigned int super = 0;
    unsigned int numLock = 0;
};
ModifierMasks modifierMasks(Display* display);

// The X modifier bits of Qt modifiers; Meta is the Super key.
unsigned int maskFor(Qt::KeyboardModifiers modifiers, const ModifierMasks& masks);

}  // namespace x11keys
