#pragma once

#include "core/Error.h"
#include "platform/Clipboard.h"
#include "platform/DesktopRoutes.h"

#include <QDBusConnection>
#include <QMutex>
#include <QStringList>
#include <memory>
#include <thread>

class QThread;
class MutterSessionSignals;
struct MutterSessionState;

// A remote desktop session with mutter, GNOME's compositor, over its own D-Bus interface
// (org.gnome.Mutter.RemoteDesktop): keystrokes sent as keysyms, and the clipboard offered and
// read, with no dialog. The session starts on first use (or at warmUp()), and again after
// mutter closed it.
//
// Calls block the calling thread for a few seconds at most, may come from any thread and are
// made one at a time. Mutter asks the clipboard's owner for its data through signals (a paste
// in another application, a read by another session); they are answered on a thread of the
// session's own, so they are served while a caller waits here.
//
// Mutter refuses a session's read of its own offer: the words Susso offers are read back
// through a second session.
class MutterSession {
public:
    // The interface version whose calls this speaks; an older mutter is not used.
    static constexpr int interfaceVersion = platform::DesktopRoutes::mutterRemoteDesktopVersion;
    static const QString service;

    struct Key {
        quint32 code;  // a keysym, or an evdev keycode when `byKeycode`
        bool down;
        bool byKeycode = false;
    };
    // What mutter last told the session about the clipboard.
    struct Owner {
        QStringList types;  // the formats offered; empty when nobody owns the clipboard
        bool ours = false;  // this session offered them
        int changes = 0;    // owner changes the session has seen, ours included
    };

    explicit MutterSession(QDBusConnection bus = QDBusConnection::sessionBus());
    ~MutterSession();
    MutterSession(const MutterSession&) = delete;
    MutterSession& operator=(const MutterSession&) = delete;

    // The Version property of mutter's remote desktop interface on `bus`, 0 when it is absent.
    static int versionOn(QDBusConnection bus, int timeoutMs = 2000);

    // Starts the session on a thread of its own, so the first keystrokes need not wait for it.
    void warmUp();
    Result<void> start();
    // Presses and releases keys, in order, on the session's virtual keyboard.
    Result<void> keys(const QList<Key>& keys);
    // Makes `contents` the clipboard; returns once mutter names this session its owner.
    Result<void> offer(const platform::ClipboardContents& contents);
    // Leaves nobody owning the clipboard (and GNOME's clipboard manager without a copy).
    Result<void> clear();
    // One format of the clipboard as its owner hands it over.
    Result<QByteArray> read(const QString& type);
    Result<Owner> owner();

private:
    Result<QString> ensureStarted();
    Result<void> setSelection(const QStringList& types, bool expectOurs);

    QDBusConnection bus_;
    std::shared_ptr<MutterSessionState> state_;
    QThread* thread_ = nullptr;
    MutterSessionSignals* signals_ = nullptr;
    QMutex calls_;
    std::thread warming_;
};
