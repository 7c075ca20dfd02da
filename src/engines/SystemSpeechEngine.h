#pragma once

#include "engines/TranscriptionEngine.h"

#include <QObject>
#include <QVariant>
#include <optional>

// "System speech": the system's own recogniser (PocketSphinx on Linux). It needs no key; the
// language's model files must be installed on the system. Main thread only.
class SystemSpeechEngine : public QObject, public TranscriptionEngine {
    Q_OBJECT
    Q_PROPERTY(QVariant downloadProgress READ downloadProgressVariant NOTIFY downloadProgressChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool isModelInstalled READ isModelInstalled NOTIFY isModelInstalledChanged)
    Q_PROPERTY(bool localeSupported READ localeSupported NOTIFY localeSupportedChanged)
public:
    // Needs the platform's SpeechRecognizer.
    static SystemSpeechEngine& shared();
    static inline const QString errorDomain = QStringLiteral("Susso.AppleSpeech");

    bool isAvailable() const override { return localeSupported_ && isModelInstalled_; }
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;
    TranscriptionEngineKind id() const override { return TranscriptionEngineKind::systemSpeech; }

    std::optional<double> downloadProgress() const { return downloadProgress_; }
    QVariant downloadProgressVariant() const { return downloadProgress_ ? QVariant(*downloadProgress_) : QVariant(); }
    QString lastError() const { return lastError_; }
    bool isModelInstalled() const { return isModelInstalled_; }
    bool localeSupported() const { return localeSupported_; }
    bool isInstalling() const { return installing_; }

    // The language setting as a tag: "en" when absent, the user's own locale for "auto" or empty.
    static QString preferredLocale();
    // Re-checks the preferred language against the installed models.
    Q_INVOKABLE void refreshAvailability();
    Q_INVOKABLE void installModel();
    Q_INVOKABLE void cancelDownload();

signals:
    void downloadProgressChanged();
    void lastErrorChanged();
    void isModelInstalledChanged();
    void localeSupportedChanged();

private:
    SystemSpeechEngine();
    QCoro::Task<void> runInstall(quint64 generation);
    void finishInstall();
    void failInstall(const QString& message);
    QCoro::Task<void> clearProgressLater(quint64 generation);
    void setDownloadProgress(std::optional<double> value);
    void setLastError(const QString& value);
    void setModelInstalled(bool value);
    void setLocaleSupported(bool value);

    std::optional<double> downloadProgress_;
    QString lastError_;
    bool isModelInstalled_ = false;
    bool localeSupported_ = false;
    bool installing_ = false;
    quint64 generation_ = 0;
};
