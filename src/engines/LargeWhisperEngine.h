#pragma once

#include "engines/ModelDownloadState.h"
#include "engines/ModelFileDownload.h"
#include "engines/SerialAsyncQueue.h"
#include "engines/TranscriptionEngine.h"
#include "engines/WhisperBridge.h"

#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

// "Whisper large-v3-turbo": the large multilingual Whisper model in whisper.cpp's format (the
// quantised q5_0 file), run on the CPU. The model is downloaded on demand into its own folder
// under whisperkit-models, loaded when first needed or ahead of time (then warmed once over
// half a second of tone), kept in memory or unloaded after half an hour of idleness, and
// reloaded after a long run of transcriptions. One load at a time: whoever needs the model
// while it loads waits for the same load. Every inference of this engine, the warm-up
// included, runs one at a time through the engine's own queue. Main thread only.
class LargeWhisperEngine : public ModelDownloadState, public TranscriptionEngine {
    Q_OBJECT
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY isDownloadingChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY isLoadedChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    static LargeWhisperEngine& shared();

    // The folder the model lives in, below the download base, and the file in it.
    static inline const QString variantFolder = QStringLiteral("openai_whisper-large-v3-v20240930_turbo");
    static inline const QString modelFilename = QStringLiteral("ggml-large-v3-turbo-q5_0.bin");
    // The published SHA-1 of ggml-large-v3-turbo-q5_0.bin.
    static inline const QByteArray publishedSHA1 = "e050f7970618a659205450ad97eb95a18d69c9ee";
    // About the size of the file, for a progress estimate when the server announces none.
    static constexpr qint64 expectedModelBytes = 574'000'000;
    static constexpr auto folderKey = "whisperKitModelFolder";
    static constexpr auto keepResidentKey = "whisperKitKeepResident";
    static constexpr std::chrono::seconds idleEviction{1800};
    static constexpr std::chrono::seconds recycleDelay{60};
    static constexpr int recycleAfter = 40;
    static constexpr std::chrono::seconds launchRetry{4};
    static inline const QString errorDomain = QStringLiteral("Susso.WhisperKit");

    bool isAvailable() const override { return isModelInstalled(); }
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;
    TranscriptionEngineKind id() const override { return TranscriptionEngineKind::whisperLarge; }

    Q_INVOKABLE void installModel();
    Q_INVOKABLE void cancelDownload();
    Q_INVOKABLE void deleteModel();
    // Loads the model in the background, if it is installed and neither loaded nor loading.
    Q_INVOKABLE void prewarm() override;
    // At launch and after the first-run window: pre-warms when the model stays resident and
    // this is the chosen engine, and asks once more a few seconds later.
    void prewarmAtLaunchIfDefault();

    bool isDownloading() const { return download_.isRunning(); }
    bool isLoaded() const { return pipe_ != nullptr; }
    bool isLoading() const { return load_ != nullptr; }
    int activeTranscribes() const { return activeTranscribes_; }
    int transcribesSinceLoad() const { return transcribesSinceLoad_; }
    // Loads that ended with a model in memory since the program started.
    int completedLoads() const { return completedLoads_; }

    // The installed model folder, or empty.
    QString modelFolderPath() const { return modelFolderPath_; }
    // Where the model file is (or goes).
    QString modelPath() const;
    QUrl downloadURL() const;
    // Re-reads the stored folder, as at start-up.
    void refreshInstalled();

    // A download that receives nothing for this long fails.
    void setStallTimeout(std::chrono::milliseconds timeout) { stallTimeout_ = timeout; }
    // The checksum the finished file must have (a mirror serving another build sets its own).
    void setExpectedSHA1(const QByteArray& hex) { expectedSHA1_ = hex.toLower(); }

    // "en", "EN", "en-GB" → "en"; "auto", three letters or nothing → detection.
    static std::optional<QString> normalizedLang(const QString& code);
    // "whisperKitKeepResident", true when absent.
    static bool keepResident();
    // Half a second of a quiet 220 Hz tone as a 16 kHz mono 16-bit WAV file.
    static QByteArray warmupClip();

signals:
    void isDownloadingChanged();
    void isLoadedChanged();
    void isLoadingChanged();
    // The warm-up after a load has run (or failed, which is ignored).
    void warmedUp();

protected:
    bool attemptRunning() const override { return download_.isRunning(); }

private:
    struct Load;
    using Pipe = std::shared_ptr<WhisperBridge::Context>;
    // The loaded model as a coroutine answers it (a bare shared_ptr in an expected trips g++ 12).
    struct Loaded {
        Pipe pipe;
    };

    LargeWhisperEngine();
    QString baseFolder() const;
    void onDownloadProgress(qint64 written, qint64 expected);
    void finishInstall();
    void failInstall(const QString& message);
    QCoro::Task<Result<Loaded>> ensurePipe();
    QCoro::Task<void> runLoad(std::shared_ptr<Load> load, QString path);
    QCoro::Task<Result<QString>> transcribeOnMain(QString filePath, QString languageCode);
    QCoro::Task<void> prewarmJob();
    QCoro::Task<void> warmGraph(Pipe pipe);
    QCoro::Task<void> launchRetryJob();
    void scheduleIdleEviction();
    QCoro::Task<void> idleEvictionJob(quint64 generation);
    void scheduleRecycleIfNeeded();
    QCoro::Task<void> recycleJob(quint64 generation);
    void setPipe(Pipe pipe);
    void setLoad(std::shared_ptr<Load> load);

    ModelFileDownload download_;
    std::chrono::milliseconds stallTimeout_{60'000};
    QByteArray expectedSHA1_ = publishedSHA1;
    QString modelFolderPath_;

    Pipe pipe_;
    std::shared_ptr<Load> load_;
    int activeTranscribes_ = 0;
    int transcribesSinceLoad_ = 0;
    int completedLoads_ = 0;
    quint64 evictionGeneration_ = 0;  // a new number voids the pending unload
    quint64 recycleGeneration_ = 0;   // likewise the pending reload
    bool recyclePending_ = false;
    SerialAsyncQueue inferenceSerializer_;
};
