#include "services/APIKeys.h"

#include "core/BlockingPool.h"

#include <QThread>
#include <QThreadPool>

APIKeys::APIKeys(std::shared_ptr<platform::SecretStore> store, KeyNotifier& notifier)
    : store_(std::make_shared<Store>(std::move(store))), notifier_(notifier) {}

QString APIKeys::account(Kind kind) {
    switch (kind) {
    case elevenLabs: return QStringLiteral("elevenLabsApiKey");
    case openAI: return QStringLiteral("openaiApiKey");
    case ownServer: return QStringLiteral("serverApiKey");
    case rewriteServer: return QStringLiteral("rewriteApiKey");
    }
    return {};
}

QString APIKeys::value(Kind kind) const { return store_->value(kind); }

QString APIKeys::Store::value(Kind kind) {
    // The keyring read stays inside the lock, so concurrent first reads make one query.
    QMutexLocker locked(&lock);
    auto it = cache.constFind(kind);
    if (it != cache.constEnd()) return *it;
    const auto stored = keyring.get(account(kind));
    // A keyring that refused (still locked at login, say) reads as no key for now, but is
    // asked again next time rather than remembered as empty for the whole run.
    if (!stored) return QString();
    const QString text = stored->value_or(QString());
    cache.insert(kind, text);
    return text;
}

bool APIKeys::save(Kind kind, const QString& text) {
    const QString trimmed = text.trimmed();
    const bool ok = trimmed.isEmpty() ? store_->keyring.remove(account(kind)) : store_->keyring.set(trimmed, account(kind));
    {
        QMutexLocker locked(&store_->lock);
        store_->cache.remove(kind);
    }
    emit notifier_.sussoKeysChanged();
    return ok;
}

void APIKeys::warmInBackground() const {
    blockingPool().start(
        [store = store_] {
            for (Kind kind : allCases) store->value(kind);
        },
        QThread::LowPriority);
}
