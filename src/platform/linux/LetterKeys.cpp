#include "platform/linux/LetterKeys.h"

#include <QHash>
#include <QMutex>

#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace LetterKeys {

namespace {

// XKB keycodes are evdev keycodes moved up by 8.
constexpr quint32 evdevOffset = 8;

struct ContextDeleter {
    void operator()(xkb_context* c) const { xkb_context_unref(c); }
};
struct KeymapDeleter {
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};

struct Lookup {
    bool compiled = false;
    std::optional<quint32> keycode;
};

Lookup search(char letter, const XkbSource& source) {
    // The user's environment must not fill in what the source leaves out.
    const std::unique_ptr<xkb_context, ContextDeleter> context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context) return {};
    const QByteArray layout = source.layout.toUtf8(), variant = source.variant.toUtf8();
    const xkb_rule_names names{"evdev", "pc105", layout.constData(), variant.constData(), ""};
    const std::unique_ptr<xkb_keymap, KeymapDeleter> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) return {};
    const xkb_keysym_t wanted = xkb_keysym_t(letter);  // Latin letters' keysyms are their ASCII codes
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap.get()); key <= xkb_keymap_max_keycode(keymap.get()); ++key) {
        const xkb_level_index_t levels = std::min<xkb_level_index_t>(xkb_keymap_num_levels_for_key(keymap.get(), key, 0), 2);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap.get(), key, 0, level, &syms);
            for (int i = 0; i < count; ++i)
                if (syms[i] == wanted && key > evdevOffset) return {true, quint32(key - evdevOffset)};
        }
    }
    return {true, std::nullopt};
}

Lookup lookup(char letter, const XkbSource& source) {
    // Compiling a keymap takes milliseconds; a user has a handful of layouts.
    static QMutex lock;
    static QHash<QString, Lookup> known;
    const QString key = QString(QChar(letter)) + u'|' + source.layout + u'|' + source.variant;
    QMutexLocker locked(&lock);
    if (auto it = known.constFind(key); it != known.constEnd()) return *it;
    const Lookup found = search(letter, source);
    known.insert(key, found);
    return found;
}

}  // namespace

std::optional<quint32> keycodeOf(char letter, const XkbSource& source) { return lookup(letter, source).keycode; }

LetterKey find(char letter, const QList<XkbSource>& sources) {
    const LetterKey bySym{LetterKey::By::keysym, quint32(letter)};
    // A layout in use that XKB does not know is left to the desktop, which may.
    if (sources.isEmpty()) return bySym;
    if (const Lookup current = lookup(letter, sources.first()); !current.compiled || current.keycode) return bySym;
    for (const XkbSource& source : sources.mid(1))
        if (const auto code = keycodeOf(letter, source)) return {LetterKey::By::keycode, *code};
    if (const auto code = keycodeOf(letter, {QStringLiteral("us"), {}})) return {LetterKey::By::keycode, *code};
    return bySym;
}

}  // namespace LetterKeys
