#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

// Tells the user when a newer Susso exists. Installing stays with the package manager: the
// check only reads a small feed ({"version": "1.2.3"}) from the URL in "updateFeedURL" and
// never downloads or runs anything. With no feed configured no check can start.
class Updater : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
public:
    Updater();
    static QString currentVersion();

    bool canCheckForUpdates() const { return canCheckForUpdates_; }
    QString status() const { return status_; }

    // A user-initiated check; its outcome lands in status.
    Q_INVOKABLE void checkForUpdates();
    QCoro::Task<void> check();

signals:
    void canCheckForUpdatesChanged();
    void statusChanged();

private:
    QString feedURL() const;
    void setCanCheck(bool can);
    void setStatus(const QString& status);
    bool busy_ = false;
    bool canCheckForUpdates_ = false;
    QString status_;
};
