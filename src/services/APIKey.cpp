#include "services/APIKey.h"

#include "services/KeyringStore.h"

#include <QHash>
#include <QMutex>

namespace {
QMutex cacheLock;
QHash<int, QString>& cache() {
    static QHash<int, QString> c;
    return c;
}
}

QString APIKey::account(Kind kind) {
    switch (kind) {
    case elevenLabs: return QStringLiteral("elevenLabsApiKey");
    case openAI: return QStringLiteral("openaiApiKey");
    }
    return {};
}

QString APIKey::value(Kind kind) {
    // The keyring read stays inside the lock, so concurrent first reads make one query.
    QMutexLocker lock(&cacheLock);
    auto it = cache().constFind(kind);
    if (it != cache().constEnd()) return *it;
    const auto stored = KeyringStore::get(account(kind));
    // A keyring that refused (still locked at login, say) reads as no key for now, but is
    // asked again next time rather than remembered as empty for the whole run.
    if (!stored) return QString();
    const QString text = stored->value_or(QString());
    cache().insert(kind, text);
    return text;
}

bool APIKey::save(Kind kind, const QString& text, KeyNotifier& notifier) {
    const QString trimmed = text.trimmed();
    const bool ok = trimmed.isEmpty() ? KeyringStore::remove(account(kind))
                                      : KeyringStore::set(trimmed, account(kind));
    {
        QMutexLocker lock(&cacheLock);
        cache().remove(kind);
    }
    emit notifier.sussoKeysChanged();
    return ok;
}

void APIKey::clearCache() {
    QMutexLocker lock(&cacheLock);
    cache().clear();
}
