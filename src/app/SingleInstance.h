#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

// One Susso per user. The first start holds a lock for its whole life and listens on a
// socket in the user's private runtime folder; a later start finds the lock taken, asks the
// running one to show its transcript panel, and exits.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString folder, QObject* parent = nullptr);

    // True when this process is the one that runs; false when another one already does.
    bool claim();
    // From a later start: tells the running instance to show its panel. False if none answered.
    bool notifyRunning();

signals:
    void showPanelRequested();

private:
    QString socketPath() const;
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};
