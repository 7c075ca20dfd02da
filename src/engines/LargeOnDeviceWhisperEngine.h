#pragma once

#include "engines/ModelDownloadState.h"
#include "engines/ModelFileDownload.h"
#include "engines/TranscriptionEngine.h"
#include "engines/WhisperCore.h"

#include <QUrl>
#include <chrono>
#include <optional>

// "Whisper large-v3-turbo" on this computer: the large multilingual Whisper model in whisper.cpp's
// format (the quantised q5_0 file), run on the CPU by the whisper.cpp core. The model is
// downloaded on demand into its own folder under whisperkit-models, loaded when first needed or
// ahead of time (then warmed once over half a second of tone), and kept in memory and reloaded
// after a long run of transcriptions, or unloaded after half an hour of idleness, as the user
// chooses. Main thread only.
class LargeOnDeviceWhisperEngine : public ModelDownloadState, public TranscriptionEngine {
    Q_OBJECT
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY isDownloadingChanged)
public:
    explicit LargeOnDeviceWhisperEngine(WhisperCore& core);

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

    // The two ways the model is kept: in memory and loaded afresh a minute after the fortieth
    // transcription since its load, or unloaded after half an hour without one.
    static const WhisperCore::Policy residentPolicy;
    static const WhisperCore::Policy evictedAfterIdlePolicy;
    // The one the user chose ("whisperKitKeepResident").
    static const WhisperCore::Policy& policy();

    bool isAvailable() const override { return isModelInstalled(); }
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;
    QCoro::Task<Result<QString>> transcribeAfter(QString filePath, QString languageCode, QString earlierWords) override;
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
    // Whether the core holds this engine's model in memory, and whether it is loading it.
    bool isLoaded() const { return core_.loadedModelPath() == modelPath(); }
    bool isLoading() const { return core_.loadingModelPath() == modelPath(); }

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

signals:
    void isDownloadingChanged();
    // The warm-up after a pre-warm's load has run (or failed, which is ignored).
    void warmedUp();

protected:
    bool attemptRunning() const override { return download_.isRunning(); }

private:
    QString baseFolder() const;
    void onDownloadProgress(qint64 written, qint64 expected);
    void finishInstall();
    void failInstall(const QString& message);
    QCoro::Task<void> launchRetryJob();

    WhisperCore& core_;
    ModelFileDownload download_;
    std::chrono::milliseconds stallTimeout_{60'000};
    QByteArray expectedSHA1_ = publishedSHA1;
    QString modelFolderPath_;
};
