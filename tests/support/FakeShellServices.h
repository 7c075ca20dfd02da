/*
 * Replaces desktop services with objects whose answers a test sets and whose calls it can inspect
 * afterwards. Switches such as refuse, trusted and authorised decide what the code under test is
 * told, while lists such as opened and sent keep what it asked for, in order. Nothing here reaches
 * a real keyring, browser or notification server.
 */
#pragma once

#include "platform/DesktopLinks.h"
#include "platform/Notifications.h"
#include "platform/InputTrust.h"
#include "platform/MicrophoneAccess.h"
#include "platform/RouteWatcher.h"
#include "platform/SecretStore.h"
#include "platform/SpeechRecognizer.h"

#include <QHash>
#include <QList>
#include <atomic>
#include <mutex>

// In-memory stand-ins for the shell's desktop services; FakeDesktop (support/platform) hands them out.

class FakeSecretStore : public platform::SecretStore {
public:
    Result<std::optional<QString>> get(const QString& service, const QString& account) override;
    Result<void> set(const QString& service, const QString& account, const QString& value) override;
    Result<void> remove(const QString& service, const QString& account) override;

    // While set, every call fails as a locked or absent keyring would.
    std::atomic<bool> refuse{false};
    std::atomic<int> reads{0};
    // The methods lock the mutex around each access, so a test that touches this directly while
    // other threads use the store has to lock it too.
    QHash<QString, QString> items;  // "service/account" → value
    std::mutex mutex;
};

class FakeInputTrust : public platform::InputTrust {
public:
    bool isTrusted() override { return trusted; }
    // Atomic, so a test can flip it while another thread asks.
    std::atomic<bool> trusted{true};
};

class FakeMicrophoneAccess : public platform::MicrophoneAccess {
public:
    bool isAuthorised() override { return authorised; }
    std::atomic<bool> authorised{true};
};

class FakeRouteWatcher : public platform::RouteWatcher {
public:
    // The callback is kept, not called: no route is reported until the test calls report itself.
    void start(std::function<void(bool)> onChange) override { report = std::move(onChange); }
    // Leaves report empty, and calling an empty std::function throws, so a test has to check it
    // once the watcher may have stopped.
    void stop() override { report = nullptr; }
    std::function<void(bool)> report;
};

class FakeDesktopLinks : public platform::DesktopLinks {
public:
    bool open(const QUrl& url) override {
        opened << url;
        // Always reports success, so the path for a link that fails to open is not exercised with
        // this fake.
        return true;
    }
    QList<QUrl> opened;
};

// A notification server that keeps what it was sent.
class FakeNotifications : public platform::Notifications {
public:
    struct Sent {
        QString kind, summary, body;
    };
    void notify(const QString& kind, const QString& summary, const QString& body) override {
        sent.append({kind, summary, body});
    }
    QList<Sent> sent;
};

// A system without any speech model installed.
class FakeSpeechRecognizer : public platform::SpeechRecognizer {
public:
    // No locale is supported and no package is offered for one, whatever is asked.
    std::optional<QString> supportedLocale(const QString&) override { return std::nullopt; }
    std::optional<QString> packageFor(const QString&) override { return std::nullopt; }
    // Fails without ever calling the progress callback.
    QCoro::Task<Result<void>> installPackage(QString, std::function<void(double)>) override {
        co_return std::unexpected(Error{QStringLiteral("Susso"), 1, QStringLiteral("Nothing to install.")});
    }
    Result<QString> recognize(const QString&, const std::vector<short>&) override {
        return std::unexpected(Error{QStringLiteral("Susso"), 1, QStringLiteral("No speech model is installed.")});
    }
};
