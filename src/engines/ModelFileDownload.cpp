#include "engines/ModelFileDownload.h"

#include "core/BlockingPool.h"
#include "engines/HttpExchange.h"
#include "engines/ServiceEndpoints.h"
#include "engines/ServiceReplies.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <QCoreApplication>

namespace {

const QString partialPrefix = QStringLiteral(".download-");
const QString partialSuffix = QStringLiteral(".part");

bool isSHA1(const QByteArray& hex) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{40}$"));
    return pattern.match(QString::fromLatin1(hex)).hasMatch();
}


QByteArray sha1OfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file)) return {};
    return hash.result().toHex();
}

}  // namespace

ModelFileDownload::~ModelFileDownload() { stop(Partial::keep); }

QString ModelFileDownload::partialPath(const QString& folder, const QByteArray& sha1) {
    const QByteArray hex = sha1.toLower();
    // A download that can't name its bytes can't be resumed either.
    const QString name = isSHA1(hex) ? QString::fromLatin1(hex) : QUuid::createUuid().toString(QUuid::WithoutBraces);
    return folder + u'/' + partialPrefix + name + partialSuffix;
}

void ModelFileDownload::sweepPartials(const QString& folder, const QByteArray& keepSHA1) {
    QDir dir(folder);
    const QString kept = isSHA1(keepSHA1.toLower()) ? QFileInfo(partialPath(folder, keepSHA1)).fileName() : QString();
    for (const QString& name : dir.entryList({partialPrefix + u'*' + partialSuffix}, QDir::Files | QDir::Hidden | QDir::System))
        if (name != kept) dir.remove(name);
}

bool ModelFileDownload::start(const Request& request) {
    stop(Partial::keep);
    request_ = request;
    request_.expectedSHA1 = request.expectedSHA1.toLower();
    const QString folder = QFileInfo(request.targetPath).absolutePath();
    // A folder that can't be made fails the open below, which says why.
    QDir().mkpath(folder);
    const QString path = partialPath(folder, request_.expectedSHA1);
    const QFileInfo existing(path);
    // Only a plain file of ours is continued; anything else in its place goes.
    if (existing.isSymLink() || (existing.exists() && !existing.isFile())) QFile::remove(path);
    const qint64 have = QFileInfo(path).isFile() ? QFileInfo(path).size() : 0;

    partial_ = std::make_unique<QFile>(path);
    const QIODevice::OpenMode mode = have > 0 ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!partial_->open(mode) || !partial_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString reason = partial_->errorString();
        partial_.reset();
        emit failed(QCoreApplication::translate("ModelFileDownload", "Couldn't capture download: %1.").arg(reason));
        return false;
    }
    resumedFrom_ = have;
    hash_ = have > 0 ? nullptr : std::make_unique<QCryptographicHash>(QCryptographicHash::Sha1);
    restartedAfterRefusal_ = false;
    sendRequest();

    deadline_.setSingleShot(true);
    deadline_.disconnect(this);
    deadline_.callOnTimeout(this, [this] {
        const auto hours = std::chrono::duration_cast<std::chrono::hours>(request_.deadline).count();
        fail(hours > 1 ? QCoreApplication::translate("ModelFileDownload", "The download took more than %1 hours and was stopped.").arg(hours)
                       : QCoreApplication::translate("ModelFileDownload", "The download took more than an hour and was stopped."),
             Partial::keep);
    });
    deadline_.start(request.deadline);
    return true;
}

void ModelFileDownload::sendRequest() {
    sawFirstBytes_ = false;
    total_ = -1;
    QNetworkRequest http(request_.url);
    http.setTransferTimeout(int(request_.stallTimeout.count()));
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The file's own bytes, so that a range counts them and the hash sees them.
    http.setRawHeader("Accept-Encoding", "identity");
    if (resumedFrom_ > 0) http.setRawHeader("Range", "bytes=" + QByteArray::number(resumedFrom_) + '-');
    reply_ = ServiceEndpoints::network().get(http);
    reply_->setReadBufferSize(1 << 20);
    connect(reply_, &QNetworkReply::readyRead, this, &ModelFileDownload::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &ModelFileDownload::onFinished);
}

// Decides, at the first bytes of an answer, where they go. False when they are not the file's.
bool ModelFileDownload::acceptFirstBytes(int status) {
    if (status == 206) {
        const auto range = ServiceReplies::contentRange(reply_->rawHeader("Content-Range"));
        if (!range || range->first != resumedFrom_) {
            fail(QCoreApplication::translate("ModelFileDownload", "The model server sent the wrong part of the model. Try again."), Partial::drop);
            return false;
        }
        total_ = range->second;
    } else if (status == 200) {
        // The whole file again: a server without ranges, or a file that changed since.
        if (resumedFrom_ > 0) {
            partial_->resize(0);
            resumedFrom_ = 0;
            hash_ = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha1);
        }
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        total_ = length.isValid() ? length.toLongLong() : -1;
    } else {
        return false;  // the error page is not saved; onFinished reports it
    }
    sawFirstBytes_ = true;
    return true;
}

void ModelFileDownload::onReadyRead() {
    // An answer ended by a time-out is closed, and what it held is gone with it.
    if (!reply_ || !partial_ || !reply_->isOpen()) return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return;
    if (!sawFirstBytes_ && !acceptFirstBytes(status.toInt())) return;
    const QByteArray chunk = reply_->readAll();
    if (chunk.isEmpty()) return;
    if (hash_) hash_->addData(chunk);
    if (partial_->write(chunk) != chunk.size()) {
        // Most likely a full disk: the partial bytes go, to give the space back.
        fail(QCoreApplication::translate("ModelFileDownload", "Couldn't capture download: %1.").arg(partial_->errorString()), Partial::drop);
        return;
    }
    // Progress is counted here, where the bytes are written, once per arrival.
    emit progress(partial_->size(), total_);
}

void ModelFileDownload::onFinished() {
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The server can't continue from here (the file is shorter now, or the partial is whole but
    // was never placed): once, start over from the first byte.
    if (status.isValid() && status.toInt() == 416 && resumedFrom_ > 0 && !restartedAfterRefusal_) {
        restartedAfterRefusal_ = true;
        reply_ = nullptr;
        reply->disconnect(this);
        reply->deleteLater();
        partial_->resize(0);
        resumedFrom_ = 0;
        hash_ = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha1);
        sendRequest();
        return;
    }
    if (status.isValid() && status.toInt() != 200 && status.toInt() != 206) {
        fail(QCoreApplication::translate("ModelFileDownload", "The model server answered HTTP %1 instead of the model.").arg(status.toInt()), Partial::keep);
        return;
    }
    // What is still buffered belongs to the file, even when the answer was cut short after it.
    onReadyRead();
    if (!partial_) return;
    // No answer, or one cut short (a stall mid-way, a dropped connection): what arrived is kept
    // for the next try, but is not the file.
    if (!status.isValid() || reply->error() != QNetworkReply::NoError) {
        fail(HttpExchange::transportError(reply->error(), reply->errorString()).message, Partial::keep);
        return;
    }
    if (!partial_->flush()) {
        fail(QCoreApplication::translate("ModelFileDownload", "Couldn't capture download: %1.").arg(partial_->errorString()), Partial::drop);
        return;
    }
    ::fsync(partial_->handle());
    partial_->close();
    reply_ = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    checkAndPlace();
}

void ModelFileDownload::checkAndPlace() {
    if (hash_) return place(hash_->result().toHex());
    // A resumed file is hashed whole, off the main thread: a large model takes seconds.
    checking_ = true;
    const quint64 generation = generation_;
    QFuture<QByteArray> hashing = QtConcurrent::run(&blockingPool(), sha1OfFile, partial_->fileName());
    hashing.then(this, [this, generation](const QByteArray& sha1) {
        if (generation != generation_) return;  // stopped meanwhile
        checking_ = false;
        place(sha1);
    });
}

void ModelFileDownload::place(const QByteArray& sha1) {
    if (sha1 != request_.expectedSHA1) {
        fail(QCoreApplication::translate("ModelFileDownload", "The downloaded model is damaged (its checksum doesn't match). Try again."), Partial::drop);
        return;
    }
    // rename() replaces the old model in one step; the old one stays if this fails.
    if (std::rename(QFile::encodeName(partial_->fileName()).constData(), QFile::encodeName(request_.targetPath).constData()) != 0) {
        fail(QCoreApplication::translate("ModelFileDownload", "Couldn't save model: %1.").arg(QString::fromLocal8Bit(std::strerror(errno))), Partial::drop);
        return;
    }
    partial_.reset();
    stop(Partial::drop);
    emit succeeded();
}

void ModelFileDownload::fail(const QString& message, Partial partial) {
    stop(partial);
    emit failed(message);
}

void ModelFileDownload::abort() { stop(Partial::drop); }

void ModelFileDownload::stop(Partial partial) {
    ++generation_;
    checking_ = false;
    deadline_.stop();
    if (QNetworkReply* reply = reply_) {
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (partial_) {
        if (partial_->isOpen()) partial_->flush();
        const bool empty = partial_->size() == 0;
        partial_->close();
        if (partial == Partial::drop || empty) QFile::remove(partial_->fileName());
        partial_.reset();
    }
    hash_.reset();
}
