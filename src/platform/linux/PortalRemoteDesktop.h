#pragma once

#include "core/Error.h"

#include <QDBusConnection>
#include <QList>
#include <QMutex>
#include <QString>
#include <chrono>
#include <memory>

class PortalRequests;

// A remote desktop session through the desktop portal (org.freedesktop.portal.RemoteDesktop),
// the way KDE lets a program press keys in other applications. Starting the session shows the
// desktop's permission dialog, and the user's answer holds for that session only, so it starts
// on first use and is kept for the rest of the run. A refusal, or a session the desktop closed,
// is reported and the next use asks again.
//
// Calls block the calling thread (for as long as the user takes to answer the dialog, up to
// the start limit) and may come from any thread, one at a time: never call from the main thread.
class PortalRemoteDesktop {
public:
    static const QString interface;

    struct Key {
        quint32 keysym;
        bool down;
    };

    explicit PortalRemoteDesktop(QDBusConnection bus = QDBusConnection::sessionBus(),
                                 std::chrono::milliseconds startLimit = std::chrono::seconds(60));
    ~PortalRemoteDesktop();
    PortalRemoteDesktop(const PortalRemoteDesktop&) = delete;
    PortalRemoteDesktop& operator=(const PortalRemoteDesktop&) = delete;

    // Opens the session with a keyboard, unless one is open.
    Result<void> start();
    // Presses and releases keys by keysym, in order; starts the session first if needed.
    Result<void> keys(const QList<Key>& keys);
    // Whether a started session is kept (the desktop has not closed it).
    bool isOpen() const;

private:
    Result<QString> ensureStarted();
    void forget(const QString& path);

    std::unique_ptr<PortalRequests> portal_;
    std::chrono::milliseconds startLimit_;
    QMutex calls_;
    // Guarded by its own lock: the portal may close the session while a call waits.
    std::shared_ptr<QMutex> pathLock_ = std::make_shared<QMutex>();
    std::shared_ptr<QString> path_ = std::make_shared<QString>();
};
