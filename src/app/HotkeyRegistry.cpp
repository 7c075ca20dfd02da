/*
 * Keeps the named hotkeys: their shortcuts come from the settings or the built-in table, the
 * grabber claims them from the desktop, and key events come back by id to the handlers set for
 * each name. Nothing is grabbed before `start`; after that, each change of shortcut or suspension
 * goes through `regrab`, which also keeps the error shown for the name. The cancel key has its own
 * ids and its own path, `regrabCancelKey`, and ends in a signal instead of a handler.
 */
#include "app/HotkeyRegistry.h"

#include "core/Settings.h"
#include "platform/HotkeyGrabber.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QPointer>
#include <QVariantMap>
#include <array>

namespace {

// One named hotkey; the description is only marked for translation here and is translated in
// `start`.
struct Definition {
    const char* name;
    QKeyCombination shortcut;
    const char* description;
};

// A row's position is the hotkey's id towards the grabber, so rows must stay below
// `firstCancelKeyId`. An empty combination means the hotkey has no default shortcut.
const std::array<Definition, 5>& definitions() {
    static const std::array<Definition, 5> table{{
        {HotkeyRegistry::toggleListen, QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Space),
         QT_TRANSLATE_NOOP("HotkeyRegistry", "Start or stop listening")},
        {HotkeyRegistry::showPanel, QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_P),
         QT_TRANSLATE_NOOP("HotkeyRegistry", "Show or hide the transcript panel")},
        {HotkeyRegistry::pasteDictate, QKeyCombination(Qt::AltModifier, Qt::Key_Space), QT_TRANSLATE_NOOP("HotkeyRegistry", "Dictate at the cursor (hold)")},
        {HotkeyRegistry::rewriteSelection, QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Space),
         QT_TRANSLATE_NOOP("HotkeyRegistry", "Rewrite the selected text by voice (hold)")},
        {HotkeyRegistry::pasteLastTranscript, QKeyCombination(), QT_TRANSLATE_NOOP("HotkeyRegistry", "Paste the last transcript")},
    }};
    return table;
}

// The grabs of the cancel key sit after the named hotkeys' ids, one per set of modifiers.
constexpr int firstCancelKeyId = 100;

QString settingsKey(const QString& name) { return QStringLiteral("hotkeys/") + name; }

// Two forms count as empty: a default-made combination, whose key is `Key_unknown`, and a plain
// zero.
bool isEmpty(QKeyCombination keys) { return keys.key() == Qt::Key_unknown || keys.toCombined() == 0; }

// Where the desktop gives no service for hotkeys (a headless command), every name reports
// that global hotkeys cannot work here.
class NoHotkeys : public platform::HotkeyGrabber {
public:
    void setHandlers(Handlers) override {}
    Outcome grab(int, QKeyCombination) override { return Outcome::noDesktop; }
    void release(int) override {}
};

}  // namespace

std::shared_ptr<platform::HotkeyGrabber> HotkeyRegistry::desktopGrabber(
    std::shared_ptr<platform::HotkeyGrabber> desktops) {
    std::shared_ptr<platform::HotkeyGrabber> grabber = std::move(desktops);
    if (!grabber) grabber = std::make_shared<NoHotkeys>();
    return grabber;
}

// The caller keeps ownership: the shared pointer is given a deleter that does nothing, so the
// grabber must outlive the registry.
HotkeyRegistry::HotkeyRegistry(platform::HotkeyGrabber& grabber, QObject* parent)
    : HotkeyRegistry(std::shared_ptr<platform::HotkeyGrabber>(&grabber, [](platform::HotkeyGrabber*) {}), parent) {}

HotkeyRegistry::HotkeyRegistry(std::shared_ptr<platform::HotkeyGrabber> grabber, QObject* parent)
    : QObject(parent), grabberOwner_(std::move(grabber)), grabber_(*grabberOwner_) {}

HotkeyRegistry::~HotkeyRegistry() {
    if (!started_) return;
    // No handler runs from here on, not even for a key held while its grab goes.
    grabber_.setHandlers({});
    for (const QString& name : names()) grabber_.release(idOf(name));
    for (int id : std::as_const(cancelKeyIds_)) grabber_.release(id);
}

QStringList HotkeyRegistry::names() const {
    QStringList list;
    for (const auto& definition : definitions()) list << QString::fromLatin1(definition.name);
    return list;
}

// Answers -1 for an unknown name; callers test for it before they index the table.
int HotkeyRegistry::idOf(const QString& name) const {
    for (std::size_t i = 0; i < definitions().size(); ++i)
        if (name == QLatin1String(definitions()[i].name)) return int(i);
    return -1;
}

QKeyCombination HotkeyRegistry::defaultShortcut(const QString& name) const {
    const int id = idOf(name);
    return id < 0 ? QKeyCombination() : definitions()[std::size_t(id)].shortcut;
}

// No stored value means the default, a stored empty text means the user cleared the shortcut, and
// a text that can't be read falls back to the default.
QKeyCombination HotkeyRegistry::shortcut(const QString& name) const {
    if (idOf(name) < 0) return {};
    const QString key = settingsKey(name);
    if (Settings::contains(key)) {
        const QString stored = Settings::stringValue(key);
        if (stored.isEmpty()) return {};
        const QKeyCombination parsed = parse(stored);
        if (!isEmpty(parsed)) return parsed;
    }
    return defaultShortcut(name);
}

QString HotkeyRegistry::shortcutText(const QString& name) const { return nativeText(shortcut(name)); }

// Answers the sentence to show when the shortcut is refused, or nothing when it was stored. A
// clash with another Susso hotkey is refused before any setting is touched; an empty combination
// skips that check, since several hotkeys may have none.
std::optional<QString> HotkeyRegistry::setShortcut(const QString& name, QKeyCombination keys) {
    if (idOf(name) < 0) return tr("There is no hotkey called %1.").arg(name);
    if (!isEmpty(keys)) {
        for (const QString& other : names()) {
            if (other != name && shortcut(other) == keys)
                return tr("%1 is already used by another Susso hotkey").arg(nativeText(keys));
        }
    }
    // Compared before the settings are written, because `shortcut` reads them and would afterwards
    // give the new value.
    const bool changed = shortcut(name) != keys;
    // The default is stored as no entry at all. A cleared shortcut needs an empty text instead, or
    // it would read back as the default.
    if (keys == defaultShortcut(name))
        Settings::remove(settingsKey(name));
    else
        Settings::setValue(settingsKey(name), isEmpty(keys) ? QString() : text(keys));
    if (changed) {
        regrab(name);
        emit shortcutChanged(name);
    }
    return std::nullopt;
}

void HotkeyRegistry::resetToDefault(const QString& name) {
    if (idOf(name) < 0) return;
    const bool changed = shortcut(name) != defaultShortcut(name);
    Settings::remove(settingsKey(name));
    if (changed) {
        regrab(name);
        emit shortcutChanged(name);
    }
}

void HotkeyRegistry::onKeyDown(const QString& name, std::function<void()> handler) { down_[name] = std::move(handler); }
void HotkeyRegistry::onKeyUp(const QString& name, std::function<void()> handler) { up_[name] = std::move(handler); }

void HotkeyRegistry::start() {
    if (started_) return;
    // Set before the grabs below, as both regrab methods return early until it is true.
    started_ = true;
    // Appended in table order, so each position matches the id from `idOf`.
    QList<platform::HotkeyGrabber::Name> byId;
    for (const auto& definition : definitions())
        byId.append({QString::fromLatin1(definition.name), tr(definition.description)});
    grabber_.setNames(byId);
    // The grabber may outlive the registry; the guarded pointer turns a late event into nothing.
    QPointer<HotkeyRegistry> self(this);
    grabber_.setHandlers({
        [self](int id) { if (self) self->keyEvent(id, true); },
        [self](int id) { if (self) self->keyEvent(id, false); },
        [self](int id, platform::HotkeyGrabber::Outcome why) { if (self) self->grabLost(id, why); },
    });
    for (const QString& name : names()) regrab(name);
    regrabCancelKey();
}

void HotkeyRegistry::retryFailed() {
    // `keys()` is a copy, which matters because `regrab` changes `errors_` during the loop.
    for (const QString& name : errors_.keys()) regrab(name);
}

// While suspended, `regrab` releases instead of grabbing and clears the errors; lifting it grabs
// everything afresh from the settings, including a shortcut changed meanwhile.
void HotkeyRegistry::setSuspended(bool suspended) {
    if (suspended_ == suspended) return;
    suspended_ = suspended;
    for (const QString& name : names()) regrab(name);
    regrabCancelKey();
}

void HotkeyRegistry::setCancelKeyGrabbed(bool grabbed) {
    if (cancelKeyGrabbed_ == grabbed) return;
    cancelKeyGrabbed_ = grabbed;
    regrabCancelKey();
}

// Releases the old grabs first, then builds the set anew. During a hold its modifiers are usually
// still down, so Escape arrives together with them and needs a grab for each such set. With the
// default shortcuts these are Escape, Alt+Escape and Ctrl+Alt+Escape, under ids 100, 101 and 102.
void HotkeyRegistry::regrabCancelKey() {
    for (int id : std::as_const(cancelKeyIds_)) grabber_.release(id);
    cancelKeyIds_.clear();
    if (!started_ || suspended_ || !cancelKeyGrabbed_) return;
    QList<Qt::KeyboardModifiers> modifierSets{Qt::NoModifier};
    for (const char* hold : {pasteDictate, rewriteSelection}) {
        const QKeyCombination keys = shortcut(QString::fromLatin1(hold));
        if (!isEmpty(keys) && !modifierSets.contains(keys.keyboardModifiers())) modifierSets << keys.keyboardModifiers();
    }
    for (const Qt::KeyboardModifiers modifiers : std::as_const(modifierSets)) {
        // Counts successful grabs only, so an id whose grab failed is used again for the next set.
        const int id = firstCancelKeyId + int(cancelKeyIds_.size());
        // A combination another program holds stays with it; the others still cancel.
        if (grabber_.grab(id, QKeyCombination(modifiers, Qt::Key_Escape)) == platform::HotkeyGrabber::Outcome::grabbed)
            cancelKeyIds_ << id;
    }
}

// Brings the grab and the error of one name in line with its shortcut. A name without a shortcut,
// or any name during suspension, is released and shows no error.
void HotkeyRegistry::regrab(const QString& name) {
    if (!started_) return;
    const int id = idOf(name);
    const QKeyCombination keys = shortcut(name);
    if (suspended_ || isEmpty(keys)) {
        grabber_.release(id);
        setError(name, {});
        return;
    }
    const platform::HotkeyGrabber::Outcome outcome = grabber_.grab(id, keys);
    // `setError` is true only when the text changed, so retrying a shortcut that is still taken
    // doesn't announce it again.
    if (setError(name, errorText(outcome, keys, name)) && outcome == platform::HotkeyGrabber::Outcome::taken)
        emit shortcutTaken(name);
}

// The grabber reports here a grab that failed or went after `grab` had answered. Ids outside the
// table, the cancel key's among them, are ignored.
void HotkeyRegistry::grabLost(int id, platform::HotkeyGrabber::Outcome why) {
    if (id < 0 || std::size_t(id) >= definitions().size()) return;
    const QString name = QString::fromLatin1(definitions()[std::size_t(id)].name);
    if (setError(name, errorText(why, shortcut(name), name)) && why == platform::HotkeyGrabber::Outcome::taken)
        emit shortcutTaken(name);
}

QString HotkeyRegistry::errorText(platform::HotkeyGrabber::Outcome outcome, QKeyCombination keys, const QString& name) {
    using Outcome = platform::HotkeyGrabber::Outcome;
    switch (outcome) {
    case Outcome::grabbed: return {};
    case Outcome::taken: return tr("%1 is taken by another program").arg(nativeText(keys));
    case Outcome::noSuchKey: return tr("No key on this keyboard makes %1").arg(nativeText(keys));
    case Outcome::noDesktop: return tr("Global hotkeys need an X11 desktop");
    case Outcome::byDesktop:
        return tr("Your desktop keeps %1 to itself: bind it in its keyboard settings to \"susso press %2\" "
                  "(and its release to \"susso release %2\")")
            .arg(nativeText(keys), name);
    case Outcome::byDesktopOnPress:
        return tr("Your desktop keeps %1 to itself: bind it in its keyboard settings to \"susso toggle %2\" "
                  "(press once to start, again to finish)")
            .arg(nativeText(keys), name);
    }
    // Reached only by a value outside the cases above.
    return {};
}

bool HotkeyRegistry::setError(const QString& name, const QString& error) {
    // A name without an entry reads as empty, so clearing an error that isn't there changes
    // nothing and emits nothing.
    if (errors_.value(name) == error) return false;
    if (error.isEmpty())
        errors_.remove(name);
    else
        errors_.insert(name, error);
    emit errorsChanged();
    return true;
}

QVariantMap HotkeyRegistry::errorMap() const {
    QVariantMap map;
    for (auto it = errors_.begin(); it != errors_.end(); ++it) map.insert(it.key(), it.value());
    return map;
}

void HotkeyRegistry::keyEvent(int id, bool down) {
    if (id >= firstCancelKeyId) {
        // Only the press of a cancel key still grabbed counts; its release is swallowed.
        if (down && cancelKeyIds_.contains(id)) emit cancelKeyPressed();
        return;
    }
    if (id < 0 || std::size_t(id) >= definitions().size()) return;
    const QString name = QString::fromLatin1(definitions()[std::size_t(id)].name);
    const auto& handlers = down ? down_ : up_;
    auto it = handlers.find(name);
    // A name may have no handler, or an empty one, which must not be called.
    if (it != handlers.end() && *it) {
        auto handler = *it;  // a handler may replace itself
        handler();
    }
}

// Takes the same path as a grabbed key but needs no grab, so it works during suspension too. An
// unknown name becomes -1, which `keyEvent` drops.
void HotkeyRegistry::deliver(const QString& name, bool down) { keyEvent(idOf(name), down); }

bool HotkeyRegistry::hasKeyUp(const QString& name) const {
    auto it = up_.find(name);
    return it != up_.end() && *it;
}

// The form kept in the settings, in a fixed order and the same in every language: Alt, Shift and
// Space give "Alt+Shift+Space". `parse` reads it back.
QString HotkeyRegistry::text(QKeyCombination keys) {
    if (isEmpty(keys)) return {};
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers();
    if (modifiers & Qt::ControlModifier) parts << QStringLiteral("Ctrl");
    if (modifiers & Qt::AltModifier) parts << QStringLiteral("Alt");
    if (modifiers & Qt::ShiftModifier) parts << QStringLiteral("Shift");
    if (modifiers & Qt::MetaModifier) parts << QStringLiteral("Super");
    parts << QKeySequence(keys.key()).toString(QKeySequence::PortableText);
    return parts.join(u'+');
}

QString HotkeyRegistry::nativeText(QKeyCombination keys) {
    if (isEmpty(keys)) return {};
    // The modifiers in the order Susso stores them, named as Qt names them for the language
    // ("Strg", "Umschalt"); Super is ours, Qt would say Meta.
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers();
    if (modifiers & Qt::ControlModifier) parts << QCoreApplication::translate("QShortcut", "Ctrl");
    if (modifiers & Qt::AltModifier) parts << QCoreApplication::translate("QShortcut", "Alt");
    if (modifiers & Qt::ShiftModifier) parts << QCoreApplication::translate("QShortcut", "Shift");
    if (modifiers & Qt::MetaModifier) parts << tr("Super");
    parts << QKeySequence(keys.key()).toString(QKeySequence::NativeText);
    return parts.join(u'+');
}

// Reads what `text` wrote. Qt knows the Super key as Meta, so "Ctrl+Super+P" is read as
// "Ctrl+Meta+P".
QKeyCombination HotkeyRegistry::parse(const QString& text) {
    QString portable = text.trimmed();
    portable.replace(QStringLiteral("Super+"), QStringLiteral("Meta+"));
    const QKeySequence sequence = QKeySequence::fromString(portable, QKeySequence::PortableText);
    // A shortcut is exactly one combination: an empty text, or a sequence such as "Ctrl+K,
    // Ctrl+C", gives an empty result.
    if (sequence.count() != 1) return {};
    return sequence[0];
}
