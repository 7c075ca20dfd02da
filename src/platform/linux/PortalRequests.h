#pragma once

#include "core/Error.h"

#include <QDBusConnection>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>

class QThread;
class PortalSignals;
struct PortalSignalState;

// Calls to the desktop portal (org.freedesktop.portal.Desktop on the session bus). A portal
// method answers at once with the path of a Request object and gives its outcome later, in that
// object's Response signal: after the user answered a dialog, say. The path is predictable from
// our bus name and the handle_token we pass, so we listen there before calling and no answer
// can slip past.
//
// Calls block the calling thread (at most `limit` for a request), may come from any thread, and
// never need the main thread: the portal's signals are taken on a thread of this object's own.
class PortalRequests {
public:
    static const QString service;
    static const QString objectPath;
    static const QString sessionInterface;

    explicit PortalRequests(QDBusConnection bus = QDBusConnection::sessionBus());
    ~PortalRequests();
    PortalRequests(const PortalRequests&) = delete;
    PortalRequests& operator=(const PortalRequests&) = delete;

    QDBusConnection bus() const { return bus_; }

    // Calls `method` of `interface` with `args`, then `options` (given a handle_token here), and
    // waits up to `limit` for the Response. The results when the portal answers 0; otherwise a
    // sentence that starts from `refused` ("KDE did not let Susso press keys") and says why.
    Result<QVariantMap> request(const QString& interface, const QString& method, const QVariantList& args,
                                QVariantMap options, std::chrono::milliseconds limit, const QString& refused);
    // A plain method call with no Request (one that answers at once).
    Result<void> call(const QString& interface, const QString& method, const QVariantList& args);

    // Calls `closed`, on the signal thread, when the portal closes the session at `path`.
    void watchSession(const QString& path, std::function<void()> closed);
    // Closes our session at `path` without waiting for the portal.
    void closeSession(const QString& path);

    // A token for handle_token and session_handle_token, new on every call.
    static QString token();

private:
    QString requestPath(const QString& token) const;

    QDBusConnection bus_;
    std::shared_ptr<PortalSignalState> state_;
    QThread* thread_ = nullptr;
    PortalSignals* signals_ = nullptr;
};

// The portal interfaces the desktop portal on `bus` implements; empty where no portal runs or
// can be started.
QSet<QString> portalInterfacesOn(QDBusConnection bus, int timeoutMs = 3000);
// The version property of the desktop portal's `interface` on `bus`; 0 where it has none.
int portalVersionOn(QDBusConnection bus, const QString& interface, int timeoutMs = 3000);
