#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A multipart/form-data body: text fields in order, then one WAV file part.
struct MultipartForm {
    QString boundary;  // "Boundary-" + a new upper-case UUID
    QByteArray body;

    // Reads the whole audio file; a file that cannot be read is the error.
    static Result<MultipartForm> build(const QList<QPair<QString, QString>>& fields, const QString& audioPath);
    QByteArray contentType() const { return "multipart/form-data; boundary=" + boundary.toUtf8(); }
};

// The error for an audio file that cannot be read.
Error audioFileUnreadable(const QString& path, const QString& reason);
