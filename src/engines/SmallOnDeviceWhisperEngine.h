#pragma once

#include "engines/ModelDownloadState.h"
#include "engines/ModelFileDownload.h"
#include "engines/TranscriptionEngine.h"
#include "engines/WhisperCore.h"

#include <QUrl>
#include <chrono>

// "Whisper small.en" on this computer: the English-only small Whisper model, run on the CPU by
// the whisper.cpp core. Its model file is downloaded on demand into the whisper-models folder;
// the file being there is what "installed" means. Once loaded, the model stays in memory until
// another model or a new file takes its place. Main thread only.
class SmallOnDeviceWhisperEngine : public ModelDownloadState, public TranscriptionEngine {
    Q_OBJECT
    Q_PROPERTY(qint64 bytesReceived READ bytesReceived NOTIFY bytesReceivedChanged)
    Q_PROPERTY(qint64 bytesExpected READ bytesExpected NOTIFY bytesExpectedChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY isDownloadingChanged)
public:
    explicit SmallOnDeviceWhisperEngine(WhisperCore& core);

    static inline const QString modelFilename = QStringLiteral("ggml-small.en.bin");
    // The published SHA-1 of ggml-small.en.bin.
    static inline const QByteArray publishedSHA1 = "db8a495a91d927739e50b3fc1cc4c6b8f6c2d022";
    // Resident: no unloading after idleness, no reloading, no warm-up.
    static inline const WhisperCore::Policy policy{};

    bool isAvailable() const override { return isModelInstalled(); }
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;
    QCoro::Task<Result<QString>> transcribeAfter(QString filePath, QString languageCode, QString earlierWords) override;
    TranscriptionEngineKind id() const override { return TranscriptionEngineKind::whisperLocal; }
    // Loads the model in the background, if it is installed and neither loaded nor loading.
    void prewarm() override;

    qint64 bytesReceived() const { return bytesReceived_; }
    qint64 bytesExpected() const { return bytesExpected_; }
    bool isDownloading() const { return download_.isRunning(); }
    // Whether the core holds this engine's model in memory, and whether it is loading it.
    bool isLoaded() const { return core_.loadedModelPath() == modelPath(); }
    bool isLoading() const { return core_.loadingModelPath() == modelPath(); }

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
    void setBytesReceived(qint64 value);
    void setBytesExpected(qint64 value);
    void onSucceeded();
    void onFailed(const QString& message);

    WhisperCore& core_;
    qint64 bytesReceived_ = 0;
    qint64 bytesExpected_ = 0;
    ModelFileDownload download_;
    std::chrono::milliseconds stallTimeout_{60'000};
    QByteArray expectedSHA1_ = publishedSHA1;
};
