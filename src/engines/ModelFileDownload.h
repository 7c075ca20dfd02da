#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <memory>

// One model file fetched from the model hub into its place. The bytes go to a hidden partial
// file beside the target; only a reply with status 200 whose bytes match the expected SHA-1
// replaces the target, in one rename, so a failed or cancelled download leaves the old file
// as it was. Main thread only.
class ModelFileDownload : public QObject {
    Q_OBJECT
public:
    struct Request {
        QUrl url;
        QString targetPath;
        QByteArray expectedSHA1;  // lower-case hex
        std::chrono::milliseconds stallTimeout{60'000};  // nothing received for this long fails
        std::chrono::milliseconds deadline{std::chrono::hours(1)};  // the whole download
    };

    ~ModelFileDownload() override;

    // Starts the transfer; false, after announcing the failure, when the partial file can't be made.
    bool start(const Request& request);
    // Stops the transfer and drops what it wrote; nothing more is announced.
    void abort();
    bool isRunning() const { return reply_ != nullptr; }

    // Partial files of an earlier run that ended mid-way are of no use.
    static void sweepPartials(const QString& folder);

signals:
    // Bytes written so far and the announced size (-1 when the server gives none).
    void progress(qint64 written, qint64 expected);
    // The file is in place.
    void succeeded();
    // The download failed; the sentence says why.
    void failed(const QString& message);

private:
    void onReadyRead();
    void onFinished();
    void fail(const QString& message);

    Request request_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QFile> partial_;
    std::unique_ptr<QCryptographicHash> hash_;
    QTimer deadline_;
};
