#pragma once

#include "platform/HotkeyGrabber.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>
#include <QSet>
#include <memory>

class PortalRequests;

// Global hotkeys through the desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts:
// KDE, GNOME 48 and later, and any desktop whose portal offers them): each hotkey is bound by its name with the shortcut in force as the preferred trigger;
// the desktop owns the keys and may let the user change them in its own settings. The portal
// tells of a press and of the release, which reach the handlers as a grab's would.
//
// Binding happens off the main thread; a grab reports `grabbed` at once, and should the desktop
// refuse the binding, each hotkey is reported lost with `byDesktopOnPress` (bind the toggle
// command instead: the desktops with this portal fire custom commands on press only).
// Any change binds the whole set again in a new session. Main thread only.
class PortalHotkeys : public QObject, public platform::HotkeyGrabber {
    Q_OBJECT
public:
    static const QString interface;

    explicit PortalHotkeys(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~PortalHotkeys() override;

    void setNames(const QList<Name>& byId) override { names_ = byId; }
    void setHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
    Outcome grab(int id, QKeyCombination keys) override;
    void release(int id) override;

    // The shortcut in the desktop's notation ("CTRL+ALT+space"); empty when the key has no name.
    static QString trigger(QKeyCombination keys);

private slots:
    void activated(const QDBusObjectPath& session, const QString& shortcut, qulonglong timestamp, const QVariantMap& options);
    void deactivated(const QDBusObjectPath& session, const QString& shortcut, qulonglong timestamp, const QVariantMap& options);
    void sessionClosed(const QVariantMap& details, const QDBusMessage& message);

private:
    int idOf(const QString& shortcut) const;
    void scheduleBind();
    void bind();
    void watch(const QString& session, bool on);

    std::shared_ptr<PortalRequests> portal_;
    QList<Name> names_;
    Handlers handlers_;
    QMap<int, QString> triggers_;  // by id, what is to be bound
    QSet<int> held_;
    QString session_;              // the session whose shortcuts are bound
    bool scheduled_ = false;
    bool binding_ = false;
    bool scheduleBindAfter_ = false;
};
