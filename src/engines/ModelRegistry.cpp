/*
 * Asks OpenAI about each candidate model by name and stores the names it answers with 404, so that
 * later choices skip them. The verdict passes through Settings: scan writes the missing list and
 * the scan time, verifyIfDue reads the time, and firstUsable reads the list without needing an
 * instance.
 */
#include "engines/ModelRegistry.h"

#include "services/APIKeys.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "engines/HttpExchange.h"
#include "engines/ServiceEndpoints.h"

#include <QPointer>
#include <QSet>

using namespace std::chrono_literals;

namespace {
const QString missingKey = QStringLiteral("modelRegistry_missing");
const QString lastScanKey = QStringLiteral("modelRegistry_lastScan");
}  // namespace

// The order is the preference, since firstUsable takes the first name not stored as missing.
const QStringList& ModelRegistry::rewriteCandidates() {
    static const QStringList list{QStringLiteral("gpt-5.4-mini"), QStringLiteral("gpt-5.4"), QStringLiteral("gpt-5.4-nano")};
    return list;
}

const QStringList& ModelRegistry::cleanupCandidates() {
    static const QStringList list{QStringLiteral("gpt-5.4-nano"), QStringLiteral("gpt-5.4-mini"), QStringLiteral("gpt-5.4")};
    return list;
}

// A scan counts for 86,400 seconds: one stamped Monday 09:00 still blocks at 08:59 on Tuesday, but
// not at 09:00. Without a key nothing is stamped, so the scan stays due.
void ModelRegistry::verifyIfDue() {
    if (isVerifying_) return;
    const QString key = keys_.value(APIKeys::openAI);
    if (key.isEmpty()) return;
    const QDateTime last = Settings::value(lastScanKey).toDateTime();
    if (last.isValid() && last > Clock::shared().wallNow().addSecs(-86400)) return;
    setVerifying(true);
    scan(key);
}

QCoro::Task<void> ModelRegistry::scan(QString key) {
    QPointer<ModelRegistry> self(this);
    setVerifying(true);
    QStringList names;
    // Both lists hold the same names in a different order; each is probed once.
    for (const QString& name : rewriteCandidates() + cleanupCandidates())
        if (!names.contains(name)) names.append(name);

    QStringList missing;
    for (const QString& name : names) {
        QNetworkRequest request(ServiceEndpoints::join(ServiceEndpoints::openAIBase(), QStringLiteral("/v1/models/") + name));
        request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
        auto sending = HttpExchange::send(request, "GET", {}, 10s);
        auto answer = co_await std::move(sending);
        if (!self) co_return;
        // Only 200 and 404 say something about a model. Anything else, such as a 401 or a
        // time-out, ends the scan with the old missing list intact, and the stamp still puts off
        // the next one.
        if (!answer || (answer->status != 200 && answer->status != 404)) {
            Settings::setValue(lastScanKey, Clock::shared().wallNow());
            setVerifying(false);
            co_return;
        }
        if (answer->status == 404) missing.append(name);
    }
    Settings::setValue(missingKey, missing);
    Settings::setValue(lastScanKey, Clock::shared().wallNow());
    setVerifying(false);
}

QString ModelRegistry::firstUsable(const QStringList& candidates) {
    const QVariant stored = Settings::value(missingKey);
    const QStringList missing = stored.canConvert<QStringList>() ? stored.toStringList() : QStringList();
    for (const QString& candidate : candidates)
        if (!missing.contains(candidate)) return candidate;
    // With every candidate missing the first is returned anyway; an empty list gives an empty
    // string.
    return candidates.value(0);
}

void ModelRegistry::setVerifying(bool value) {
    if (value == isVerifying_) return;
    isVerifying_ = value;
    emit isVerifyingChanged();
}
