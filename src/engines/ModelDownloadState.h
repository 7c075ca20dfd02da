#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

// What the engine picker shows of an on-device engine's model: the bar of a running download
// or install, the last failure, and whether the model is there. The on-device engines derive
// from it; the setters announce only real changes. Main thread only.
class ModelDownloadState : public QObject {
    Q_OBJECT
    // Absent (an invalid variant) when no bar is shown, else 0…1.
    Q_PROPERTY(QVariant downloadProgress READ downloadProgressVariant NOTIFY downloadProgressChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool isModelInstalled READ isModelInstalled NOTIFY isModelInstalledChanged)
public:
    std::optional<double> downloadProgress() const { return downloadProgress_; }
    QVariant downloadProgressVariant() const { return downloadProgress_ ? QVariant(*downloadProgress_) : QVariant(); }
    QString lastError() const { return lastError_; }
    bool isModelInstalled() const { return isModelInstalled_; }

signals:
    void downloadProgressChanged();
    void lastErrorChanged();
    void isModelInstalledChanged();

protected:
    using QObject::QObject;

    void setDownloadProgress(std::optional<double> value);
    // Moves the bar forward only: of two estimates of the same download, the larger wins.
    void raiseDownloadProgress(double value);
    void setLastError(const QString& value);
    void setModelInstalled(bool value);

    // A new attempt starts: the old error goes, the bar shows 0, and any pending clearing of an
    // earlier attempt's bar is void.
    void beginAttempt();
    // The attempt is dropped (cancelled or replaced): the bar goes at once, the error stays.
    void abandonAttempt();
    // The attempt failed: the bar goes at once, since the picker hides the error while a bar
    // shows, and the error takes its place.
    void failAttempt(const QString& message);
    // After a success the full bar stays for a moment, then goes, unless another attempt has
    // begun meanwhile.
    void clearProgressLater();
    // Whether an attempt is running, so that clearing later leaves its bar alone.
    virtual bool attemptRunning() const = 0;

private:
    QCoro::Task<void> clearAfterPause(quint64 attempt);

    std::optional<double> downloadProgress_;
    QString lastError_;
    bool isModelInstalled_ = false;
    quint64 attempt_ = 0;
};
