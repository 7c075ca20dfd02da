#pragma once

#include <QLockFile>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "core/Error.h"

class QLocalSocket;
class QSocketNotifier;

// One Susso per user. The first start holds a lock for its whole life and listens on a
// socket in the user's private runtime folder; a later start finds the lock taken, asks the
// running one to come forward (`showPanelRequested`), and exits. Other programs send the running one
// commands the same way (`susso press pasteDictate`), one line each, answered with one line.
//
// The socket outlives what goes wrong around it: running out of open files only delays the
// next connection, a socket file that was deleted or replaced is made again, a sender that
// goes quiet is let go of, and a line longer than any command is refused.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    struct Limits {
        // A connection that brings no complete line for this long is closed.
        std::chrono::milliseconds idle{5000};
        // How often the socket file is checked for being still there and still ours.
        std::chrono::milliseconds check{1000};
    };
    // Commands are a verb and a hotkey name; this leaves room for far longer ones while
    // keeping what one sender can make the app hold small. The newline counts.
    static constexpr qint64 longestLine = 4096;
    // Senders served at once; more wait in the system's queue, so they cannot use up the
    // files the rest of the app needs.
    static constexpr int mostConnections = 32;

    explicit SingleInstance(QString folder, QObject* parent = nullptr);
    SingleInstance(QString folder, Limits limits, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the one that runs; false when another one already does.
    bool claim();
    // From a later start: tells the running instance to show its panel. False if none answered
    // (none listens, or the one that does is stopped or stuck).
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
    bool listen();
    void stopListening();
    void checkSocket();
    void acceptPending();
    void updateAccepting();
    void serve(QLocalSocket* peer);
    void answer(QLocalSocket* peer, const QByteArray& line);

    QString folder_;
    Limits limits_;
    std::function<Result<void>(const QString&)> handler_;
    std::unique_ptr<QLockFile> lock_;

    int listenFd_ = -1;
    // The socket file this instance made, to tell it from one put in its place.
    quint64 socketDevice_ = 0;
    quint64 socketInode_ = 0;
    std::unique_ptr<QSocketNotifier> acceptNotifier_;
    int connections_ = 0;
    // Accepting pauses after the system refused a connection (no file left), for a time that
    // grows while it keeps refusing.
    QTimer resumeAccepting_;
    std::chrono::milliseconds pause_{0};
    QTimer checkTimer_;
    bool listenFailureLogged_ = false;
};
