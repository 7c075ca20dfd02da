#include "engines/WhisperLocalEngine.h"

#include "services/SussoStorage.h"
#include "core/Clock.h"
#include "engines/HttpExchange.h"
#include "engines/ServiceEndpoints.h"
#include "engines/WhisperBridge.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace std::chrono_literals;

WhisperLocalEngine& WhisperLocalEngine::shared() {
    static WhisperLocalEngine* engine = new WhisperLocalEngine();
    return *engine;
}

WhisperLocalEngine::WhisperLocalEngine() {
    isModelInstalled_ = QFileInfo::exists(modelPath());
    // Partial downloads of an earlier run that ended mid-way are of no use.
    QDir folder(QFileInfo(modelPath()).absolutePath());
    for (const QString& name : folder.entryList({QStringLiteral(".download-*.part")}, QDir::Files | QDir::Hidden))
        folder.remove(name);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { fail(QStringLiteral("The download took more than an hour and was stopped.")); });
}

QString WhisperLocalEngine::modelPath() const {
    return SussoStorage::subdirectory(QString::fromLatin1(SussoStorage::whisperModelsFolder)) + u'/' + modelFilename;
}

QUrl WhisperLocalEngine::downloadURL() const {
    return ServiceEndpoints::join(ServiceEndpoints::modelHubBase(), QStringLiteral("/whisper.cpp/resolve/main/") + modelFilename);
}

void WhisperLocalEngine::refreshInstalled() { setModelInstalled(QFileInfo::exists(modelPath())); }

QCoro::Task<Result<QString>> WhisperLocalEngine::transcribe(QString filePath, QString languageCode) {
    const QString model = modelPath();
    if (!QFileInfo::exists(model))
        co_return std::unexpected(Error{QStringLiteral("Susso.Whisper"), -101,
                                        QStringLiteral("Whisper small.en isn't downloaded yet. Settings → Transcription → Download.")});
    auto transcribing = WhisperBridge::shared().transcribe(filePath, model, languageCode);
    co_return co_await std::move(transcribing);
}

void WhisperLocalEngine::installModel() {
    if (reply_) return;
    ++generation_;
    setLastError({});
    setDownloadProgress(0.0);
    setBytesReceived(0);
    setBytesExpected(0);

    // The download lands beside the model, so that moving it into place is one rename.
    const QString folder = QFileInfo(modelPath()).absolutePath();
    partial_ = std::make_unique<QFile>(folder + QStringLiteral("/.download-") +
                                       QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".part"));
    if (!partial_->open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !partial_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString reason = partial_->errorString();
        partial_.reset();
        setLastError(QStringLiteral("Couldn't capture download: %1.").arg(reason));
        teardown();
        return;
    }
    hash_ = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha1);

    QNetworkRequest request(downloadURL());
    request.setTransferTimeout(int(stallTimeout_.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    reply_ = ServiceEndpoints::network().get(request);
    reply_->setReadBufferSize(1 << 20);
    connect(reply_, &QNetworkReply::readyRead, this, &WhisperLocalEngine::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &WhisperLocalEngine::onFinished);
    deadline_.start(1h);
    emit isDownloadingChanged();
}

void WhisperLocalEngine::onReadyRead() {
    if (!reply_ || !partial_) return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200) return;  // the error page is not saved; onFinished reports it
    const QByteArray chunk = reply_->readAll();
    if (chunk.isEmpty()) return;
    hash_->addData(chunk);
    if (partial_->write(chunk) != chunk.size()) {
        fail(QStringLiteral("Couldn't capture download: %1.").arg(partial_->errorString()));
        return;
    }
    // Progress is counted here, where the bytes are written, once per arrival.
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    progressUpdate(partial_->size(), length.isValid() ? length.toLongLong() : -1);
}

void WhisperLocalEngine::progressUpdate(qint64 written, qint64 expected) {
    setBytesReceived(written);
    setBytesExpected(std::max(bytesExpected_, expected));
    if (expected > 0)
        setDownloadProgress(double(written) / double(expected));
    else
        setDownloadProgress(downloadProgress_ ? std::min(*downloadProgress_ + 0.001, 0.99) : 0.001);
}

void WhisperLocalEngine::onFinished() {
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        fail(HttpExchange::transportError(reply->error(), reply->errorString()).message);
        return;
    }
    if (status.toInt() != 200) {
        fail(QStringLiteral("The model server answered HTTP %1 instead of the model.").arg(status.toInt()));
        return;
    }
    onReadyRead();
    if (!partial_) return;
    if (!partial_->flush()) {
        fail(QStringLiteral("Couldn't capture download: %1.").arg(partial_->errorString()));
        return;
    }
    ::fsync(partial_->handle());
    partial_->close();
    const QByteArray digest = hash_->result().toHex();
    if (digest != expectedSHA1_) {
        fail(QStringLiteral("The downloaded model is damaged (its checksum doesn't match). Try again."));
        return;
    }
    // rename() replaces the old model in one step; the old one stays if this fails.
    const QString target = modelPath();
    if (std::rename(QFile::encodeName(partial_->fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        fail(QStringLiteral("Couldn't save model: %1.").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    partial_.reset();
    WhisperBridge::shared().dropContext();
    setModelInstalled(true);
    setDownloadProgress(1.0);
    teardown();
}

void WhisperLocalEngine::fail(const QString& message) {
    setLastError(message);
    teardown();
}

void WhisperLocalEngine::discardPartialFile() {
    if (!partial_) return;
    partial_->close();
    QFile::remove(partial_->fileName());
    partial_.reset();
}

void WhisperLocalEngine::abortTransfer() {
    deadline_.stop();
    discardPartialFile();
    hash_.reset();
    if (QNetworkReply* reply = reply_) {
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        emit isDownloadingChanged();
    }
}

void WhisperLocalEngine::teardown() {
    abortTransfer();
    clearProgressLater(generation_);
}

QCoro::Task<void> WhisperLocalEngine::clearProgressLater(quint64 generation) {
    QPointer<WhisperLocalEngine> self(this);
    auto sleeping = Clock::shared().sleep(1500ms);
    co_await std::move(sleeping);
    if (!self || generation != generation_ || reply_) co_return;
    setDownloadProgress(std::nullopt);
}

void WhisperLocalEngine::cancelDownload() {
    ++generation_;
    abortTransfer();
    setDownloadProgress(std::nullopt);
    setBytesReceived(0);
    setBytesExpected(0);
}

void WhisperLocalEngine::deleteModel() {
    QFile::remove(modelPath());
    setModelInstalled(false);
    WhisperBridge::shared().dropContext();
}

void WhisperLocalEngine::setDownloadProgress(std::optional<double> value) {
    if (value == downloadProgress_) return;
    downloadProgress_ = value;
    emit downloadProgressChanged();
}
void WhisperLocalEngine::setBytesReceived(qint64 value) {
    if (value == bytesReceived_) return;
    bytesReceived_ = value;
    emit bytesReceivedChanged();
}
void WhisperLocalEngine::setBytesExpected(qint64 value) {
    if (value == bytesExpected_) return;
    bytesExpected_ = value;
    emit bytesExpectedChanged();
}
void WhisperLocalEngine::setLastError(const QString& value) {
    if (value == lastError_) return;
    lastError_ = value;
    emit lastErrorChanged();
}
void WhisperLocalEngine::setModelInstalled(bool value) {
    if (value == isModelInstalled_) return;
    isModelInstalled_ = value;
    emit isModelInstalledChanged();
}
