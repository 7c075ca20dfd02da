#pragma once

#include "engines/TranscriptionEngine.h"

#include <QCryptographicHash>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <chrono>
#include <memory>
#include <optional>

#include <QNetworkReply>

// "Whisper small.en": the English-only small Whisper model, run on the CPU through whisper.cpp.
// Its model file is downloaded on demand into the whisper-models folder; the file being there
// is what "installed" means. Main thread only.
class WhisperLocalEngine : public QObject, public TranscriptionEngine {
    Q_OBJECT
    // Absent (an invalid variant) when no download is shown, else 0…1.
    Q_PROPERTY(QVariant downloadProgress READ downloadProgressVariant NOTIFY downloadProgressChanged)
    Q_PROPERTY(qint64 bytesReceived READ bytesReceived NOTIFY bytesReceivedChanged)
    Q_PROPERTY(qint64 bytesExpected READ bytesExpected NOTIFY bytesExpectedChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool isModelInstalled READ isModelInstalled NOTIFY isModelInstalledChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY isDownloadingChanged)
public:
    static WhisperLocalEngine& shared();
    static inline const QString modelFilename = QStringLiteral("ggml-small.en.bin");
    // The published SHA-1 of ggml-small.en.bin.
    static inline const QByteArray publishedSHA1 = "db8a495a91d927739e50b3fc1cc4c6b8f6c2d022";

    bool isAvailable() const override { return isModelInstalled_; }
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;
    TranscriptionEngineKind id() const override { return TranscriptionEngineKind::whisperLocal; }

    std::optional<double> downloadProgress() const { return downloadProgress_; }
    QVariant downloadProgressVariant() const { return downloadProgress_ ? QVariant(*downloadProgress_) : QVariant(); }
    qint64 bytesReceived() const { return bytesReceived_; }
    qint64 bytesExpected() const { return bytesExpected_; }
    QString lastError() const { return lastError_; }
    bool isModelInstalled() const { return isModelInstalled_; }
    bool isDownloading() const { return reply_ != nullptr; }

    QString modelPath() const;
    QUrl downloadURL() const;

    Q_INVOKABLE void installModel();
    Q_INVOKABLE void cancelDownload();
    Q_INVOKABLE void deleteModel();

    // Progress of the running download; an unknown size (expected ≤ 0) creeps by a thousandth.
    void progressUpdate(qint64 written, qint64 expected);
    // Re-reads whether the model file is there.
    void refreshInstalled();

    // A download that receives nothing for this long fails; the whole download may take at most an hour.
    void setStallTimeout(std::chrono::milliseconds timeout) { stallTimeout_ = timeout; }
    // The checksum the finished file must have (a mirror serving another build sets its own).
    void setExpectedSHA1(const QByteArray& hex) { expectedSHA1_ = hex.toLower(); }

signals:
    void downloadProgressChanged();
    void bytesReceivedChanged();
    void bytesExpectedChanged();
    void lastErrorChanged();
    void isModelInstalledChanged();
    void isDownloadingChanged();

private:
    WhisperLocalEngine();
    void setDownloadProgress(std::optional<double> value);
    void setBytesReceived(qint64 value);
    void setBytesExpected(qint64 value);
    void setLastError(const QString& value);
    void setModelInstalled(bool value);
    void onReadyRead();
    void onFinished();
    void fail(const QString& message);
    // Stops the transfer and drops what it wrote so far.
    void abortTransfer();
    void teardown();
    void discardPartialFile();
    QCoro::Task<void> clearProgressLater(quint64 generation);

    std::optional<double> downloadProgress_;
    qint64 bytesReceived_ = 0;
    qint64 bytesExpected_ = 0;
    QString lastError_;
    bool isModelInstalled_ = false;

    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QFile> partial_;
    std::unique_ptr<QCryptographicHash> hash_;
    QTimer deadline_;
    quint64 generation_ = 0;
    std::chrono::milliseconds stallTimeout_{60'000};
    QByteArray expectedSHA1_ = publishedSHA1;
};
