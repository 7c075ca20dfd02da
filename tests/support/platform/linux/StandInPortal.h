#pragma once

#include <QDBusConnection>
#include <QList>
#include <QMutex>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

// A session bus of the test's own: a dbus-daemon started for the test and stopped with it.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    bool isUp() const { return !address_.isEmpty(); }
    QString address() const { return address_; }
    // A new connection to the bus under `name` (one per party of a conversation).
    QDBusConnection connect(const QString& name) const;

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

class StandInPortalObject;

// The desktop portal (org.freedesktop.portal.Desktop) as its documentation describes it, for the
// remote desktop and global shortcuts interfaces and their version properties: every method that answers through a Request
// replies with the request's path (from the caller's name and handle_token), then sends the
// Response signal on it; sessions live under .../session/SENDER/TOKEN and send Closed when the
// portal closes them. Served on a thread of its own, so a client may block on it.
class StandInPortal {
public:
    struct Key {
        int keysym;
        uint state;
        bool operator==(const Key&) const = default;
    };
    struct Shortcut {
        QString id;
        QString description;
        QString preferredTrigger;
        bool operator==(const Shortcut&) const = default;
    };

    explicit StandInPortal(const PrivateBus& bus);
    ~StandInPortal();
    bool isServing() const;

    // Answers to give (0 granted, 1 declined by the user, 2 failed).
    void answerStart(uint response);
    void answerBind(uint response);
    // The version of the global shortcuts the portal offers (1 unless set); 0 offers none.
    void offerShortcuts(int version);

    // What the clients did.
    QStringList calls() const;                 // method names in order
    QList<Key> keys() const;                   // NotifyKeyboardKeysym of an open, started session
    QList<Shortcut> shortcuts() const;         // the last BindShortcuts
    uint selectedDevices() const;              // SelectDevices' types
    int openSessions() const;

    // The portal's own doings.
    // The desktop ends the started remote desktop session, and says so unless `tell` is false.
    void closeRemoteDesktopSession(bool tell = true);
    // The desktop ends the session the shortcuts are bound in.
    void closeShortcutsSession();
    void activate(const QString& shortcut, bool down);

private:
    std::unique_ptr<StandInPortalObject> object_;
    std::unique_ptr<class QThread> thread_;
};
