/*
 * Builds an upload body in memory: the text fields in the order given, then the audio bytes as a
 * part named "file", all split by one boundary. The same boundary must reach the server in the
 * header, which contentType() makes from the returned form.
 */
#include "engines/MultipartForm.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QCoreApplication>

Error audioFileUnreadable(const QString& path, const QString& reason) {
    return Error{QStringLiteral("Susso.AudioFile"), 1,
                 QCoreApplication::translate("MultipartForm", "Couldn't read the audio file “%1”: %2.").arg(QFileInfo(path).fileName(), reason)};
}

Result<MultipartForm> MultipartForm::build(const QList<QPair<QString, QString>>& fields, const QString& audioPath) {
    QFile file(audioPath);
    if (!file.open(QIODevice::ReadOnly)) return std::unexpected(audioFileUnreadable(audioPath, file.errorString()));
    const QByteArray audio = file.readAll();
    // readAll() returns whatever it got before a read error, so only this check keeps a truncated
    // recording from being sent.
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(audioFileUnreadable(audioPath, file.errorString()));

    MultipartForm form;
    form.boundary = QStringLiteral("Boundary-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QByteArray dashes = "--" + form.boundary.toUtf8();
    QByteArray& body = form.body;
    body.reserve(audio.size() + 1024);
    for (const auto& [name, value] : fields) {
        body += dashes + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n";
        body += value.toUtf8() + "\r\n";
    }
    body += dashes + "\r\n";
    body += "Content-Disposition: form-data; name=\"file\"; filename=\"" + QFileInfo(audioPath).fileName().toUtf8() +
            "\"\r\n";
    body += "Content-Type: audio/wav\r\n\r\n";
    body += audio;
    // The line break before the boundary belongs to the delimiter, not to the audio; the trailing
    // "--" marks the end of the body.
    body += "\r\n" + dashes + "--\r\n";
    return form;
}
