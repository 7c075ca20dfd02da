/*
 * Supplies the base URLs of the web services, read from the settings at every call, so a changed
 * setting applies to the next request.
 */
#include "engines/ServiceEndpoints.h"

#include "core/Network.h"

#include "core/Settings.h"

namespace ServiceEndpoints {

namespace {
QString base(const char* key, const char* fallback) {
    QString value = Settings::stringValue(QString::fromLatin1(key)).trimmed();
    // A setting of spaces alone counts as unset and gives the default.
    if (value.isEmpty()) value = QString::fromLatin1(fallback);
    while (value.endsWith(u'/')) value.chop(1);
    return value;
}
}  // namespace

QString openAIBase() { return base(openAIKey, "https://api.openai.com"); }
QString elevenLabsBase() { return base(elevenLabsKey, "https://api.elevenlabs.io"); }
QString modelHubBase() { return base(modelHubKey, "https://huggingface.co/ggerganov"); }

// Plain concatenation keeps a path in the base, such as the model hub's default; resolving a path
// that starts with "/" against it would drop that part.
QUrl join(const QString& base, const QString& path) { return QUrl(base + path); }

QNetworkAccessManager& network() { return sharedNetwork(); }

}  // namespace ServiceEndpoints
