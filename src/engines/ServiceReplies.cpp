/*
 * Reads reply bodies and headers that have already arrived and turns them into plain values. The
 * functions share no state and do no I/O. scribeText explains a failure with an Error; the other
 * readers answer with nothing or an empty list and leave the wording to their callers.
 */
#include "engines/ServiceReplies.h"

#include "engines/ScribeClient.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace ServiceReplies {

Result<QString> scribeText(const QByteArray& body) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // Codes -2 and -3 tell a body that isn't a JSON object from one without a text, and being
    // negative they stay clear of the HTTP statuses used in the same domain.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::unexpected(Error{QString::fromLatin1(ScribeClient::errorDomain), -2,
                                     QCoreApplication::translate("ScribeClient", "ElevenLabs' reply isn't valid JSON.")});
    const QJsonObject reply = document.object();
    // The type is checked first because toString gives an empty string for a missing or non-string
    // value, which would pass for silence.
    if (!reply.value(u"text").isString())
        return std::unexpected(Error{QString::fromLatin1(ScribeClient::errorDomain), -3,
                                     QCoreApplication::translate("ScribeClient", "ElevenLabs' reply has no text.")});
    QString text = reply.value(u"text").toString().trimmed();
    if (reply.value(u"language_code").toString() == u"en") text = keepLatinScript(text);
    return text;
}

QString keepLatinScript(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    // Going through UCS-4 makes a character outside the basic plane one value, so it is dropped
    // whole and no half of a surrogate pair remains.
    for (char32_t c : text.toUcs4()) {
        // The ranges hold ASCII, accented Latin letters, general punctuation and currency signs.
        // "é" (U+00E9) stays, while "ж" (U+0436) goes.
        const bool latin = c <= 0x7F || (c >= 0xA0 && c <= 0x24F) || (c >= 0x1E00 && c <= 0x1EFF) ||
                           (c >= 0x2000 && c <= 0x206F) || (c >= 0x20A0 && c <= 0x20CF);
        if (latin) kept.append(QString::fromUcs4(&c, 1));
    }
    // Dropped words leave their spaces behind: "one жук two" first becomes "one", two spaces,
    // "two". Only runs of spaces are folded, so line breaks inside the text remain.
    static const QRegularExpression spaces(QStringLiteral("  +"));
    kept.replace(spaces, QStringLiteral(" "));
    return kept.trimmed();
}

std::optional<QString> jsonText(const QByteArray& body) {
    // A body that can't be parsed gives an empty object, so it ends in the same "nothing" as a
    // missing text.
    const QJsonValue text = QJsonDocument::fromJson(body).object().value(u"text");
    if (!text.isString()) return std::nullopt;
    return text.toString().trimmed();
}

std::optional<QString> chatContent(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue choices = document.object().value(u"choices");
    if (!choices.isArray() || choices.toArray().isEmpty()) return std::nullopt;
    // One choice without a message object rejects the whole reply, although only the first choice
    // is read.
    for (const QJsonValue& choice : choices.toArray())
        if (!choice.toObject().value(u"message").isObject()) return std::nullopt;
    const QJsonValue content = choices.toArray().first().toObject().value(u"message").toObject().value(u"content");
    // A null content, or one made of parts, is no string and gives nothing. An empty string is
    // passed on as content.
    if (!content.isString()) return std::nullopt;
    return content.toString();
}

QStringList modelIds(const QByteArray& body) {
    QStringList models;
    const QJsonArray data = QJsonDocument::fromJson(body).object().value(u"data").toArray();
    for (const QJsonValue& entry : data) {
        const QString id = entry.toObject().value(u"id").toString();
        if (!id.isEmpty()) models.append(id);
    }
    return models;
}

// "bytes 100-199/1000" gives 100 and 1000. The last byte is inclusive, so 999 of 1000 is accepted
// and 1000 of 1000 is not.
std::optional<std::pair<qint64, qint64>> contentRange(const QByteArray& header) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)\\s*$"));
    const auto m = pattern.match(QString::fromLatin1(header));
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 first = m.captured(1).toLongLong(&ok);
    // The pattern allows any number of digits, so a number too large for 64 bits is caught here
    // and not by the match.
    if (!ok) return std::nullopt;
    const qint64 last = m.captured(2).toLongLong(&ok);
    if (!ok) return std::nullopt;
    // For "*" no conversion takes place, and ok is still true from the one before.
    const qint64 total = m.captured(3) == u"*" ? -1 : m.captured(3).toLongLong(&ok);
    if (!ok) return std::nullopt;
    // A range that ends before it starts, or past the end of the file, describes no part of it.
    if (last < first || (total >= 0 && last >= total)) return std::nullopt;
    return std::pair{first, total};
}

}  // namespace ServiceReplies
