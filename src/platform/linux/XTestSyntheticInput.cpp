#include "platform/linux/XTestSyntheticInput.h"

#include <QCoreApplication>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <QList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// After the mapping changes, before the first keystroke: lets the target reload its keymap.
constexpr auto mappingSettle = 50ms;
// After the last keystroke, before the mapping is restored: lets the target read the events
// while the bindings they name still stand.
constexpr auto readBeforeRestore = 200ms;
constexpr auto betweenCharacters = 1ms;
// How long a modifier the user still holds (the Alt of Alt+Space) is waited for before it is
// lifted for the keystrokes, and how often it is looked at meanwhile.
constexpr auto heldModifierWait = 400ms;
constexpr auto heldModifierPoll = 10ms;

KeySym keysymFor(char32_t c) {
    if (c == U'\n' || c == U'\r') return XK_Return;
    if (c == U'\t') return XK_Tab;
    if (c < 0x20 || c == 0x7f) return NoSymbol;
    if (c < 0x7f || (c >= 0xa0 && c <= 0xff)) return KeySym(c);
    return KeySym(0x01000000 | c);
}

struct Keymap {
    int minCode = 0, maxCode = 0, perCode = 0;
    std::vector<KeySym> syms;  // (maxCode - minCode + 1) * perCode

    KeySym at(int code, int level) const { return syms[std::size_t((code - minCode) * perCode + level)]; }
    KeySym* row(int code) { return &syms[std::size_t((code - minCode) * perCode)]; }

    static Keymap read(Display* display) {
        Keymap map;
        XDisplayKeycodes(display, &map.minCode, &map.maxCode);
        const int count = map.maxCode - map.minCode + 1;
        KeySym* raw = XGetKeyboardMapping(display, KeyCode(map.minCode), count, &map.perCode);
        if (raw) {
            map.syms.assign(raw, raw + std::size_t(count * map.perCode));
            XFree(raw);
        }
        return map;
    }

    bool isSpare(int code) const {
        for (int level = 0; level < perCode; ++level)
            if (at(code, level) != NoSymbol) return false;
        return true;
    }
};

struct Stroke {
    KeyCode code = 0;
    bool shift = false;
};

void tap(Display* display, KeyCode code, bool shift, KeyCode shiftCode) {
    if (shift) XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
    XFlush(display);
}

// Xlib treats a broken connection as the end of the program: the I/O error handler, one for the
// whole process, is expected not to return, and the default one calls exit(). The connections
// opened here are let through: the handler returns for them, and their own exit handler marks
// them broken instead of exiting. Other connections (the toolkit's) go to the handler that was
// there before, as ever.
std::mutex& ownedLock() {
    static std::mutex lock;
    return lock;
}
std::set<Display*>& owned() {
    static std::set<Display*> displays;
    return displays;
}
std::atomic<XIOErrorHandler> previousIOHandler = nullptr;

int onIOError(Display* display) {
    {
        std::lock_guard guard(ownedLock());
        if (owned().count(display)) return 0;
    }
    const XIOErrorHandler previous = previousIOHandler.load();
    return previous ? previous(display) : 0;
}

// One display connection for the length of a call.
class Connection {
public:
    explicit Connection(const QByteArray& name) {
        display_ = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
        if (!display_) return;
        {
            std::lock_guard guard(ownedLock());
            owned().insert(display_);
            // Put back in front whenever someone else took the place since.
            const XIOErrorHandler before = XSetIOErrorHandler(onIOError);
            if (before != onIOError) previousIOHandler = before;
        }
        XSetIOErrorExitHandler(display_, [](Display*, void* self) { static_cast<Connection*>(self)->broken_ = true; }, this);
    }
    ~Connection() {
        if (!display_) return;
        XCloseDisplay(display_);
        std::lock_guard guard(ownedLock());
        owned().erase(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display() const { return display_; }
    // Whether the connection works: opened and not broken since. Requests on a broken one
    // return at once without effect.
    bool ok() const { return display_ && !broken_; }

private:
    Display* display_ = nullptr;
    std::atomic<bool> broken_ = false;
};

Result<void> cannotType(const QString& why) {
    return failure(QStringLiteral("Susso"), -1, QCoreApplication::translate("XTestSyntheticInput", "The text couldn't be typed: %1.").arg(why));
}

Result<void> displayTrouble(const Connection& connection) {
    return cannotType(connection.display() ? QStringLiteral("the X display went away")
                                           : QStringLiteral("there is no X display to type into"));
}

// The characters of a text that keys can type, as keysyms, with each one's character for a
// message. A CR LF pair is one Return; other control characters are left out.
struct Characters {
    std::vector<KeySym> syms;
    QStringList texts;
};

Characters typeable(const QString& text) {
    Characters wanted;
    const QList<uint> points = text.toUcs4();
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (points[i] == U'\r' && i + 1 < points.size() && points[i + 1] == U'\n') continue;
        if (const KeySym sym = keysymFor(char32_t(points[i])); sym != NoSymbol) {
            wanted.syms.push_back(sym);
            const char32_t point = char32_t(points[i]);
            wanted.texts << QString::fromUcs4(&point, 1);
        }
    }
    return wanted;
}

// Where each keysym already sits on the first two levels of the map; of several places, the
// lowest keycode and level.
std::map<KeySym, Stroke> strokesOn(const Keymap& map) {
    std::map<KeySym, Stroke> present;
    for (int code = map.maxCode; code >= map.minCode; --code)
        for (int level = std::min(map.perCode, 2) - 1; level >= 0; --level)
            if (const KeySym sym = map.at(code, level); sym != NoSymbol) present[sym] = Stroke{KeyCode(code), level == 1};
    return present;
}

// Spare keycodes, longest unbroken runs first, so that a batch touches few runs. Only spare
// keycodes are ever written: rewriting a bound key through the core mapping would lose its
// XKB details even with the same keysyms.
std::vector<int> spareKeycodes(const Keymap& map) {
    std::vector<std::vector<int>> runs;
    for (int code = map.minCode; code <= map.maxCode; ++code) {
        if (!map.isSpare(code)) continue;
        if (runs.empty() || runs.back().back() != code - 1) runs.emplace_back();
        runs.back().push_back(code);
    }
    std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::vector<int> spares;
    for (const auto& run : runs) spares.insert(spares.end(), run.begin(), run.end());
    return spares;
}

// One batch: the characters from `from` up to `end`, as many as the spare keycodes can carry in
// one mapping, and the spare keycode given to each keysym the map lacks. `end` equals `from`
// when the first character finds no spare keycode.
struct Batch {
    std::size_t from = 0, end = 0;
    std::map<KeySym, Stroke> bound;
};

Batch nextBatch(const std::vector<KeySym>& wanted, std::size_t from, const std::map<KeySym, Stroke>& present,
                const std::vector<int>& spares) {
    Batch batch{from, from, {}};
    for (; batch.end < wanted.size(); ++batch.end) {
        const KeySym sym = wanted[batch.end];
        if (present.count(sym) || batch.bound.count(sym)) continue;
        if (batch.bound.size() == spares.size()) break;
        batch.bound[sym] = Stroke{KeyCode(spares[batch.bound.size()]), false};
    }
    return batch;
}

// Writes the rows of `map` for `codes` (ascending), one request per unbroken run.
void writeRows(Display* display, Keymap& map, const std::vector<int>& codes) {
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t j = i + 1;
        while (j < codes.size() && codes[j] == codes[j - 1] + 1) ++j;
        XChangeKeyboardMapping(display, codes[i], map.perCode, map.row(codes[i]), int(j - i));
        i = j;
    }
    XSync(display, False);
}

// Binds each keysym of `bound` to its keycode in `map`, on the first two levels and no other;
// answers those keycodes, ascending.
std::vector<int> bindInto(Keymap& map, const std::map<KeySym, Stroke>& bound) {
    std::vector<int> codes;
    for (const auto& [sym, stroke] : bound) {
        KeySym* row = map.row(stroke.code);
        for (int level = 0; level < map.perCode; ++level) row[level] = (level < 2) ? sym : NoSymbol;
        codes.push_back(stroke.code);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Types a batch: its missing keysyms bound to their spare keycodes, every character pressed,
// and the map put back once the target had time to read the keystrokes. False when the display
// went away on the way.
bool typeBatch(const Connection& connection, const Keymap& original, KeyCode shiftCode, const std::vector<KeySym>& wanted,
               const Batch& batch, const std::map<KeySym, Stroke>& present) {
    Display* d = connection.display();
    Keymap changed = original;
    const std::vector<int> touched = bindInto(changed, batch.bound);
    if (!touched.empty()) {
        writeRows(d, changed, touched);
        std::this_thread::sleep_for(mappingSettle);
    }
    for (std::size_t i = batch.from; i < batch.end; ++i) {
        const auto it = present.find(wanted[i]);
        const Stroke stroke = it != present.end() ? it->second : batch.bound.at(wanted[i]);
        tap(d, stroke.code, stroke.shift, shiftCode);
        if (!connection.ok()) return false;
        std::this_thread::sleep_for(betweenCharacters);
    }
    if (!touched.empty()) {
        XSync(d, False);
        std::this_thread::sleep_for(readBeforeRestore);
        Keymap restore = original;
        writeRows(d, restore, touched);
    }
    return connection.ok();
}

// The keyboard made neutral for a run of keystrokes: an Alt still held would turn a V into
// Alt+V, a CapsLock would capitalise a typed letter, a NumLock would change keypad keys. Modifier
// keys still down are waited for a moment (the user is letting go of the hotkey), then released
// for the keystrokes; locked modifiers are unlocked. Both are put back when it ends, the held
// keys pressed again so that the keyboard's state matches the keys the user holds.
class NeutralKeyboard {
public:
    explicit NeutralKeyboard(Display* display) : display_(display) {
        XkbStateRec state{};
        if (XkbGetState(display_, XkbUseCoreKbd, &state) == Success) {
            const unsigned numLock = XkbKeysymToModifiers(display_, XK_Num_Lock);
            unlocked_ = state.locked_mods & (LockMask | numLock);
            if (unlocked_) XkbLockModifiers(display_, XkbUseCoreKbd, unlocked_, 0);
        }
        const auto deadline = std::chrono::steady_clock::now() + heldModifierWait;
        held_ = heldModifiers();
        while (!held_.empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(heldModifierPoll);
            held_ = heldModifiers();
        }
        for (KeyCode code : held_) XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XSync(display_, False);
    }
    ~NeutralKeyboard() {
        for (KeyCode code : held_) XTestFakeKeyEvent(display_, code, True, CurrentTime);
        if (unlocked_) XkbLockModifiers(display_, XkbUseCoreKbd, unlocked_, unlocked_);
        XSync(display_, False);
    }
    NeutralKeyboard(const NeutralKeyboard&) = delete;
    NeutralKeyboard& operator=(const NeutralKeyboard&) = delete;

private:
    // The keys bound to a modifier other than Lock that are down now.
    std::vector<KeyCode> heldModifiers() const {
        std::vector<KeyCode> down;
        char keys[32] = {};
        XQueryKeymap(display_, keys);
        XModifierKeymap* map = XGetModifierMapping(display_);
        if (!map) return down;
        for (int modifier = 0; modifier < 8; ++modifier) {
            if (modifier == LockMapIndex) continue;
            for (int i = 0; i < map->max_keypermod; ++i) {
                const KeyCode code = map->modifiermap[modifier * map->max_keypermod + i];
                if (code && (keys[code / 8] & (1 << (code % 8))) &&
                    std::find(down.begin(), down.end(), code) == down.end())
                    down.push_back(code);
            }
        }
        XFreeModifiermap(map);
        return down;
    }

    Display* display_;
    unsigned unlocked_ = 0;
    std::vector<KeyCode> held_;
};

// WM_CLASS of `window` or of the nearest ancestor that has one, lower-cased: the class part,
// else the instance part.
QString classOf(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    for (int depth = 0; window != None && window != root && depth < 32; ++depth) {
        XClassHint hint{};
        if (XGetClassHint(display, window, &hint)) {
            QString name = QString::fromLocal8Bit(hint.res_class ? hint.res_class : "");
            if (name.isEmpty()) name = QString::fromLocal8Bit(hint.res_name ? hint.res_name : "");
            if (hint.res_class) XFree(hint.res_class);
            if (hint.res_name) XFree(hint.res_name);
            if (!name.isEmpty()) return name.toLower();
        }
        Window rootReturn = None, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count)) break;
        if (children) XFree(children);
        window = parent;
    }
    return {};
}

}  // namespace

XTestSyntheticInput::XTestSyntheticInput(QByteArray displayName) : displayName_(std::move(displayName)) {}

void XTestSyntheticInput::pressChord(unsigned long modifier, unsigned long keysym, bool shift) {
    std::lock_guard guard(lock_);
    const Connection connection(displayName_);
    if (!connection.ok()) return;
    Display* d = connection.display();
    const KeyCode control = XKeysymToKeycode(d, modifier);
    const KeyCode shiftCode = XKeysymToKeycode(d, XK_Shift_L);
    const KeyCode key = XKeysymToKeycode(d, keysym);
    if (!control || !key || (shift && !shiftCode)) return;
    const NeutralKeyboard neutral(d);
    XTestFakeKeyEvent(d, control, True, CurrentTime);
    if (shift) XTestFakeKeyEvent(d, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XTestFakeKeyEvent(d, key, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(d, shiftCode, False, CurrentTime);
    XTestFakeKeyEvent(d, control, False, CurrentTime);
    XFlush(d);
}

void XTestSyntheticInput::pressPaste(Chord keys) {
    if (keys == Chord::insertKey)
        pressChord(XK_Shift_L, XK_Insert);
    else
        pressChord(XK_Control_L, XK_v, keys == Chord::controlShift);
}

void XTestSyntheticInput::pressCopy(Chord keys) {
    if (keys == Chord::insertKey)
        pressChord(XK_Control_L, XK_Insert);
    else
        pressChord(XK_Control_L, XK_c, keys == Chord::controlShift);
}

QString XTestSyntheticInput::focusedWindowClass() {
    std::lock_guard guard(lock_);
    const Connection connection(displayName_);
    if (!connection.ok()) return {};
    Display* d = connection.display();
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    if (focus != None && focus != PointerRoot)
        if (QString name = classOf(d, focus); !name.isEmpty()) return name;
    // Focus on the root or following the pointer: the window manager's active window, if any.
    const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", True);
    if (active == None) return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString name;
    if (XGetWindowProperty(d, DefaultRootWindow(d), active, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        name = classOf(d, Window(*reinterpret_cast<unsigned long*>(data)));
    if (data) XFree(data);
    return name;
}

Result<void> XTestSyntheticInput::typeText(const QString& text) {
    std::lock_guard guard(lock_);
    const Characters wanted = typeable(text);
    if (wanted.syms.empty()) return {};

    const Connection connection(displayName_);
    if (!connection.ok()) return displayTrouble(connection);
    Display* d = connection.display();
    const Keymap original = Keymap::read(d);
    if (!connection.ok() || original.syms.empty()) return displayTrouble(connection);
    const KeyCode shiftCode = XKeysymToKeycode(d, XK_Shift_L);
    const NeutralKeyboard neutral(d);

    const std::map<KeySym, Stroke> present = strokesOn(original);
    const std::vector<int> spares = spareKeycodes(original);
    for (std::size_t next = 0; next < wanted.syms.size();) {
        const Batch batch = nextBatch(wanted.syms, next, present, spares);
        if (batch.end == next)
            return cannotType(QStringLiteral("the keyboard has no free key for \u201c%1\u201d").arg(wanted.texts[next]));
        if (!typeBatch(connection, original, shiftCode, wanted.syms, batch, present))
            return displayTrouble(connection);
        next = batch.end;
    }
    return {};
}
