#include "engines/ModelFileDownload.h"

#include "engines/HttpExchange.h"
#include "engines/ServiceEndpoints.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <QCoreApplication>

namespace {
const QString partialPrefix = QStringLiteral(".download-");
const QString partialSuffix = QStringLiteral(".part");
}

ModelFileDownload::~ModelFileDownload() { abort(); }

void ModelFileDownload::sweepPartials(const QString& folder) {
    QDir dir(folder);
    for (const QString& name : dir.entryList({partialPrefix + u'*' + partialSuffix}, QDir::Files | QDir::Hidden))
        dir.remove(name);
}

bool ModelFileDownload::start(const Request& request) {
    abort();
    request_ = request;
    request_.expectedSHA1 = request.expectedSHA1.toLower();
    const QString folder = QFileInfo(request.targetPath).absolutePath();
    partial_ = std::make_unique<QFile>(folder + u'/' + partialPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                       partialSuffix);
    // A folder that can't be made fails the open below, which says why.
    QDir().mkpath(folder);
    if (!partial_->open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !partial_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString reason = partial_->errorString();
        partial_.reset();
        emit failed(QCoreApplication::translate("ModelFileDownload", "Couldn't capture download: %1.").arg(reason));
        return false;
    }
    hash_ = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha1);

    QNetworkRequest http(request.url);
    http.setTransferTimeout(int(request.stallTimeout.count()));
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    reply_ = ServiceEndpoints::network().get(http);
    reply_->setReadBufferSize(1 << 20);
    connect(reply_, &QNetworkReply::readyRead, this, &ModelFileDownload::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &ModelFileDownload::onFinished);
    deadline_.setSingleShot(true);
    deadline_.disconnect(this);
    deadline_.callOnTimeout(this, [this] {
        const auto hours = std::chrono::duration_cast<std::chrono::hours>(request_.deadline).count();
        fail(hours > 1 ? QCoreApplication::translate("ModelFileDownload", "The download took more than %1 hours and was stopped.").arg(hours)
                       : QCoreApplication::translate("ModelFileDownload", "The download took more than an hour and was stopped."));
    });
    deadline_.start(request.deadline);
    return true;
}

void ModelFileDownload::onReadyRead() {
    if (!reply_ || !partial_) return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200) return;  // the error page is not saved; onFinished reports it
    const QByteArray chunk = reply_->readAll();
    if (chunk.isEmpty()) return;
    hash_->addData(chunk);
    if (partial_->write(chunk) != chunk.size()) {
        fail(QCoreApplication::translate("ModelFileDownload", "Couldn't capture download: %1.").arg(partial_->errorString()));
        return;
    }
    // Progress is counted here, where the bytes are written, once per arrival.
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    emit progress(partial_->size(), length.isValid() ? length.toLongLong() : -1);
}

void ModelFileDownload::onFinished() {
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200) {
        fail(QCoreApplication::translate("ModelFileDownload", "The model server answered HTTP %1 instead of the model.").arg(status.toInt()));
        return;
    }
    // No answer, or one cut short (a stall mid-way, a dropped connection): what arrived is not the file.
    if (!status.isValid() || reply->error() != QNetworkReply::NoError) {
        fail(HttpExchange::transportError(reply->error(), reply->errorString()).message);
        return;
    }
    onReadyRead();
    if (!partial_) return;
    if (!partial_->flush()) {
        fail(QCoreApplication::translate("ModelFileDownload", "Couldn't capture download: %1.").arg(partial_->errorString()));
        return;
    }
    ::fsync(partial_->handle());
    partial_->close();
    if (hash_->result().toHex() != request_.expectedSHA1) {
        fail(QCoreApplication::translate("ModelFileDownload", "The downloaded model is damaged (its checksum doesn't match). Try again."));
        return;
    }
    // rename() replaces the old model in one step; the old one stays if this fails.
    if (std::rename(QFile::encodeName(partial_->fileName()).constData(), QFile::encodeName(request_.targetPath).constData()) != 0) {
        fail(QCoreApplication::translate("ModelFileDownload", "Couldn't save model: %1.").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    partial_.reset();
    abort();
    emit succeeded();
}

void ModelFileDownload::fail(const QString& message) {
    abort();
    emit failed(message);
}

void ModelFileDownload::abort() {
    deadline_.stop();
    if (partial_) {
        partial_->close();
        QFile::remove(partial_->fileName());
        partial_.reset();
    }
    hash_.reset();
    if (QNetworkReply* reply = reply_) {
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}
