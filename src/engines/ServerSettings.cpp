/*
 * Reads and writes the settings of a user's own server and decides whether a request may go to it
 * now. Two fixed sets of setting names select the transcribing or the rewriting server, so
 * address, consent and key of one don't affect the other. target is the gate: it rereads
 * everything and hands out a Target only when address, consent and key agree. Consent and key are
 * both stored as origins and compared with that of the current address.
 */
#include "engines/ServerSettings.h"

#include "core/Settings.h"
#include "engines/OwnServerError.h"
#include "engines/ServerAddress.h"

namespace {
QString setting(const char* key) { return Settings::stringValue(QString::fromLatin1(key)).trimmed(); }
}  // namespace

const ServerSettings& ServerSettings::transcription() {
    static const ServerSettings settings{"serverBaseURL", "serverModel", "serverApiKeyHost", "serverAllowedInClear",
                                         APIKeys::ownServer};
    return settings;
}

const ServerSettings& ServerSettings::rewrite() {
    static const ServerSettings settings{"rewriteBaseURL", "rewriteModel", "rewriteApiKeyHost", "rewriteAllowedInClear",
                                         APIKeys::rewriteServer};
    return settings;
}

QString ServerSettings::Target::host() const { return ServerAddress::hostLabel(base); }

QUrl ServerSettings::Target::endpoint(const QString& path) const {
    QString root = base.toString(QUrl::StripTrailingSlash);
    if (root.endsWith(QStringLiteral("/v1"))) root.chop(3);
    return QUrl(root + path);
}

void ServerSettings::Target::sign(QNetworkRequest& request) const {
    // Without a key the request is left untouched, its redirect policy included.
    if (key.isEmpty()) return;
    request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    // A redirect elsewhere would carry the key to a host it was not saved for.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
}

QString ServerSettings::baseText() const { return setting(baseKey); }
QString ServerSettings::model() const { return setting(modelKey); }

void ServerSettings::store(const QString& baseText, const QString& model) const {
    Settings::setValue(QString::fromLatin1(baseKey), baseText.trimmed());
    Settings::setValue(QString::fromLatin1(modelKey), model.trimmed());
}

// Consent holds for one origin. When the user changes host or port, the stored value no longer
// matches and consent is asked for again. An unreadable address waits for nothing; target reports
// that case separately.
bool ServerSettings::waitsForConsent() const {
    const auto base = ServerAddress::parseBase(baseText());
    return base && ServerAddress::travelsInClear(*base) &&
           setting(allowedInClearKey) != ServerAddress::origin(*base);
}

void ServerSettings::allowInClear() const {
    if (const auto base = ServerAddress::parseBase(baseText()))
        Settings::setValue(QString::fromLatin1(allowedInClearKey), ServerAddress::origin(*base));
}

// The current address is read from the settings, so a new address must be stored before its key is
// saved. With no readable address the key is saved without an origin, and target then refuses to
// use it.
bool ServerSettings::saveKey(APIKeys& keys, const QString& text) const {
    const auto base = ServerAddress::parseBase(baseText());
    const bool removing = text.trimmed().isEmpty();
    if (removing || !base)
        Settings::remove(QString::fromLatin1(keyHostKey));
    else
        Settings::setValue(QString::fromLatin1(keyHostKey), ServerAddress::origin(*base));
    return keys.save(key, text);
}

// The checks run in a fixed order: address, consent, key. The first that fails gives the error, so
// a user with several things to settle hears of them one at a time.
Result<ServerSettings::Target> ServerSettings::target(const APIKeys& keys) const {
    const auto base = ServerAddress::parseBase(baseText());
    if (!base) return std::unexpected(OwnServerError::noAddress());
    Target target{*base, model(), keys.value(key)};
    if (waitsForConsent()) return std::unexpected(OwnServerError::notAllowedInClear(target.host()));
    if (!target.key.isEmpty()) {
        // A key goes only to the host it was saved for; one saved before this rule (no host
        // recorded) is tied to nothing and stays at home too.
        const QString savedFor = setting(keyHostKey);
        if (savedFor != ServerAddress::origin(*base)) {
            const auto savedUrl = QUrl(savedFor);
            return std::unexpected(OwnServerError::keyForAnotherHost(
                savedFor.isEmpty() ? QStringLiteral("another server") : ServerAddress::hostLabel(savedUrl), target.host()));
        }
    }
    return target;
}
