#pragma once

#include "engines/ModelDownloadState.h"
#include "engines/ModelFileDownload.h"
#include "engines/TranscriptionEngine.h"

#include <QUrl>
#include <chrono>

// "Whisper small.en": the English-only small Whisper model, run on the CPU through whisper.cpp.
// Its model file is downloaded on demand into the whisper-models folder; the file being there
// is what "installed" means. Main thread only.
class WhisperLocalEngine : public ModelDownloadState, public TranscriptionEngine {
    Q_OBJECT
    Q_PROPERTY(qint64 bytesReceived READ bytesReceived NOTIFY bytesReceivedChanged)
    Q_PROPERTY(qint64 bytesExpected READ bytesExpected NOTIFY bytesExpectedChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY isDownloadingChanged)
public:
    static WhisperLocalEngine& shared();
    static inline const QString modelFilename = QStringLiteral("ggml-small.en.bin");
    // The published SHA-1 of ggml-small.en.bin.
    static inline const QByteArray publishedSHA1 = "db8a495a91d927739e50b3fc1cc4c6b8f6c2d022";

    bool isAvailable() const override { return isModelInstalled(); }
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;
    TranscriptionEngineKind id() const override { return TranscriptionEngineKind::whisperLocal; }

    qint64 bytesReceived() const { return bytesReceived_; }
    qint64 bytesExpected() const { return bytesExpected_; }
    bool isDownloading() const { return download_.isRunning(); }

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
    void bytesReceivedChanged();
    void bytesExpectedChanged();
    void isDownloadingChanged();

protected:
    bool attemptRunning() const override { return download_.isRunning(); }

private:
    WhisperLocalEngine();
    void setBytesReceived(qint64 value);
    void setBytesExpected(qint64 value);
    void onSucceeded();
    void onFailed(const QString& message);

    qint64 bytesReceived_ = 0;
    qint64 bytesExpected_ = 0;
    ModelFileDownload download_;
    std::chrono::milliseconds stallTimeout_{60'000};
    QByteArray expectedSHA1_ = publishedSHA1;
};
