#pragma once

#include "platform/HotkeyGrabber.h"

#include <QKeyCombination>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// The global hotkeys by name. Each name has a default shortcut; a shortcut the user records
// replaces it and is kept in the settings under "hotkeys/<name>" (an empty text there means the
// user cleared it). Once started, every name's shortcut is grabbed system-wide and its key-down
// and key-up handlers run on the main thread. A shortcut that cannot be had is reported per
// name in `errors` ("Alt+Space is taken by another program"); the others keep working.
class HotkeyRegistry : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList names READ names CONSTANT)
    Q_PROPERTY(QVariantMap errors READ errorMap NOTIFY errorsChanged)
public:
    static constexpr auto toggleListen = "toggleListen";
    static constexpr auto showPanel = "showPanel";
    static constexpr auto pasteDictate = "pasteDictate";
    static constexpr auto rewriteSelection = "rewriteSelection";
    // No default: the user records one.
    static constexpr auto pasteLastTranscript = "pasteLastTranscript";

    // The desktop's own grabber, or one that grabs nothing where the desktop has none.
    static std::shared_ptr<platform::HotkeyGrabber> desktopGrabber(std::shared_ptr<platform::HotkeyGrabber> desktops);
    // A registry on a given grabber, which must outlive it.
    explicit HotkeyRegistry(platform::HotkeyGrabber& grabber, QObject* parent = nullptr);
    explicit HotkeyRegistry(std::shared_ptr<platform::HotkeyGrabber> grabber, QObject* parent = nullptr);
    ~HotkeyRegistry() override;

    QStringList names() const;
    QKeyCombination defaultShortcut(const QString& name) const;
    // The shortcut in force: the recorded one, else the default. An empty combination when
    // the user cleared it.
    QKeyCombination shortcut(const QString& name) const;
    Q_INVOKABLE QString shortcutText(const QString& name) const;
    // Records a shortcut for `name` (an empty combination clears it). Refused, with the reason,
    // when another name already uses it.
    std::optional<QString> setShortcut(const QString& name, QKeyCombination keys);
    Q_INVOKABLE void resetToDefault(const QString& name);

    // One handler per name and direction; a later call replaces the earlier.
    void onKeyDown(const QString& name, std::function<void()> handler);
    void onKeyUp(const QString& name, std::function<void()> handler);

    // Runs `name`'s key-down or key-up handler as if its shortcut went down or up: how key
    // bindings of a desktop that grants no grabs reach the hotkeys (`susso press NAME`).
    void deliver(const QString& name, bool down);
    // Whether `name` does anything when its key comes up (the hold flows do).
    bool hasKeyUp(const QString& name) const;

    // Grabs every name's shortcut; later changes are grabbed as they are made.
    void start();
    bool isStarted() const { return started_; }
    // Tries again the names whose shortcut could not be had (another program may have let go).
    Q_INVOKABLE void retryFailed();
    // While suspended nothing is grabbed, so a recorder can hear the keys itself.
    void setSuspended(bool suspended);
    // Escape, grabbed only while a hold runs: alone, and with the modifiers of each hold's
    // shortcut, since the user may still be holding them. Where the desktop refuses the grab
    // nothing is reported; `susso cancel` does the same.
    void setCancelKeyGrabbed(bool grabbed);
    bool isCancelKeyGrabbed() const { return cancelKeyGrabbed_; }

    // Why `name`'s shortcut does not work, or empty text.
    Q_INVOKABLE QString errorFor(const QString& name) const { return errors_.value(name); }
    QVariantMap errorMap() const;

    // "Ctrl+Alt+Shift+Super+Key", the desktop's usual notation; empty for no shortcut.
    static QString text(QKeyCombination keys);
    // The keys as a person reads them, in the desktop's language: "Strg+Umschalt+Leertaste".
    static QString nativeText(QKeyCombination keys);
    static QKeyCombination parse(const QString& text);

signals:
    void shortcutChanged(const QString& name);
    void errorsChanged();
    // Another program holds `name`'s shortcut; said once each time that becomes so.
    void shortcutTaken(const QString& name);
    // Escape went down while grabbed.
    void cancelKeyPressed();

private:
    int idOf(const QString& name) const;
    void regrab(const QString& name);
    void regrabCancelKey();
    // True when `name`'s error changed.
    bool setError(const QString& name, const QString& error);
    void keyEvent(int id, bool down);
    void grabLost(int id, platform::HotkeyGrabber::Outcome why);
    static QString errorText(platform::HotkeyGrabber::Outcome outcome, QKeyCombination keys, const QString& name);

    std::shared_ptr<platform::HotkeyGrabber> grabberOwner_;
    platform::HotkeyGrabber& grabber_;
    QMap<QString, QString> errors_;
    QMap<QString, std::function<void()>> down_, up_;
    bool started_ = false;
    bool suspended_ = false;
    bool cancelKeyGrabbed_ = false;
    QList<int> cancelKeyIds_;
};
