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
// file beside the target; only a whole file whose bytes match the expected SHA-1 replaces the
// target, in one rename, so a failed or cancelled download leaves the old file as it was.
//
// The partial file is named after the expected SHA-1. When a transfer is cut (a dropped
// connection, a stall, the program quitting or killed), what arrived stays there, and the
// next start asks the server only for the rest (an HTTP range); a server that ignores ranges
// sends the whole file again, which then replaces the partial bytes. Main thread only.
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

    // A transfer still running keeps what it wrote, for the next start to resume.
    ~ModelFileDownload() override;

    // Starts the transfer, resuming a partial file of the same model; false, after announcing
    // the failure, when the partial file can't be made.
    bool start(const Request& request);
    // Stops the transfer and drops what it wrote; nothing more is announced.
    void abort();
    bool isRunning() const { return reply_ != nullptr || checking_; }

    // Removes the partial files in `folder` but the one a download of `keepSHA1` resumes.
    static void sweepPartials(const QString& folder, const QByteArray& keepSHA1 = {});
    // Where a download of `sha1` into `folder` keeps its bytes until they are whole.
    static QString partialPath(const QString& folder, const QByteArray& sha1);

signals:
    // Bytes of the file held so far and the file's whole size (-1 when the server gives none).
    void progress(qint64 written, qint64 expected);
    // The file is in place.
    void succeeded();
    // The download failed; the sentence says why.
    void failed(const QString& message);

private:
    enum class Partial { keep, drop };
    void sendRequest();
    void onReadyRead();
    void onFinished();
    bool acceptFirstBytes(int status);
    void checkAndPlace();
    void place(const QByteArray& sha1);
    void fail(const QString& message, Partial partial);
    void stop(Partial partial);

    Request request_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QFile> partial_;
    // The hash of the bytes so far, when they all arrived in this transfer; a resumed file is
    // hashed whole once it is complete.
    std::unique_ptr<QCryptographicHash> hash_;
    qint64 resumedFrom_ = 0;
    qint64 total_ = -1;  // the whole file's size, when the server tells it
    bool sawFirstBytes_ = false;
    bool restartedAfterRefusal_ = false;
    bool checking_ = false;
    quint64 generation_ = 0;
    QTimer deadline_;
};
