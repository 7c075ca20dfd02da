#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <functional>
#include <memory>

#include "core/Error.h"

// One Susso per user. The first start holds a lock for its whole life and listens on a
// socket in the user's private runtime folder; a later start finds the lock taken, asks the
// running one to show its transcript panel, and exits. Other programs send the running one
// commands the same way (`susso press pasteDictate`), one line each, answered with one line.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString folder, QObject* parent = nullptr);

    // True when this process is the one that runs; false when another one already does.
    bool claim();
    // From a later start: tells the running instance to show its panel. False if none answered.
    bool notifyRunning();

    // In the running instance: what answers a command line; the sentence of its failure goes
    // back to the sender.
    void setCommandHandler(std::function<Result<void>(const QString& line)> handler) { handler_ = std::move(handler); }
    // From another process: sends one command line to the running instance and waits for its
    // answer. Fails with a sentence when no instance runs, it does not answer, or it refused.
    Result<void> sendCommand(const QString& line);

signals:
    void showPanelRequested();

private:
    QString socketPath() const;
    QString folder_;
    std::function<Result<void>(const QString&)> handler_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};
