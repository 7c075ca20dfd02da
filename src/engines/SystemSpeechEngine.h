#pragma once

#include "engines/ModelDownloadState.h"
#include "engines/TranscriptionEngine.h"

#include <optional>

namespace platform { class SpeechRecognizer; }

// "System speech": the system's own recogniser (PocketSphinx on Linux). It needs no key; the
// language's model files must be installed on the system. Main thread only.
class SystemSpeechEngine : public ModelDownloadState, public TranscriptionEngine {
    Q_OBJECT
    Q_PROPERTY(bool localeSupported READ localeSupported NOTIFY localeSupportedChanged)
public:
    explicit SystemSpeechEngine(platform::SpeechRecognizer& recognizer);
    static inline const QString errorDomain = QStringLiteral("Susso.AppleSpeech");

    bool isAvailable() const override { return localeSupported_ && isModelInstalled(); }
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;
    TranscriptionEngineKind id() const override { return TranscriptionEngineKind::systemSpeech; }
    // PocketSphinx's streaming decoder hears the take while it is recorded.
    std::optional<StreamDecoding> streamDecoding(platform::AudioCapture& capture, const QString& languageCode) override;

    bool localeSupported() const { return localeSupported_; }
    bool isInstalling() const { return installing_; }

    // The language setting as a tag: "en" when absent, the user's own locale for "auto" or empty.
    static QString preferredLocale();
    // Re-checks the preferred language against the installed models.
    Q_INVOKABLE void refreshAvailability();
    Q_INVOKABLE void installModel();
    Q_INVOKABLE void cancelDownload();

signals:
    void localeSupportedChanged();

protected:
    bool attemptRunning() const override { return installing_; }

private:
    // The installed model's tag for a language code, or for the preferred language when the
    // code asks for detection or has no model; nothing when neither has one.
    std::optional<QString> localeFor(const QString& languageCode);
    QCoro::Task<void> runInstall(quint64 generation);
    void finishInstall();
    void failInstall(const QString& message);
    void setLocaleSupported(bool value);

    platform::SpeechRecognizer& recognizer_;
    bool localeSupported_ = false;
    bool installing_ = false;
    quint64 generation_ = 0;
};
