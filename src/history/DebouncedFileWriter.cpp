/*
 * Holds the newest encoder until a timer hands a copy of it to the worker thread, then takes the
 * outcome back on the main thread through a queued call. Both timers lead to startWrite(), so a
 * first try and a retry take the same path. A set latest_ marks a request as pending, and
 * generation_ tells whether an outcome belongs to that request or to an older one.
 */
#include "history/DebouncedFileWriter.h"

#include "core/AtomicFile.h"
#include "core/Log.h"
#include "services/SussoStorage.h"

#include <QCoreApplication>
#include <QPointer>

DebouncedFileWriter::DebouncedFileWriter(QString path, int intervalMs, int retryMs, QObject* parent)
    : QObject(parent), path_(std::move(path)) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(intervalMs);
    connect(&quiet_, &QTimer::timeout, this, &DebouncedFileWriter::startWrite);
    retry_.setSingleShot(true);
    retry_.setInterval(retryMs);
    connect(&retry_, &QTimer::timeout, this, &DebouncedFileWriter::startWrite);
    worker_.setMaxThreadCount(1);
    worker_.setThreadPriority(QThread::LowPriority);
}

// Waits for a running write but starts none, so a request still pending needs flushSync() first.
DebouncedFileWriter::~DebouncedFileWriter() { worker_.waitForDone(); }

void DebouncedFileWriter::schedule(Encoder encode) {
    latest_ = std::move(encode);
    ++generation_;
    retry_.stop();
    quiet_.start();  // a burst of requests restarts the quiet time: one write after the last
}

void DebouncedFileWriter::startWrite() {
    // After flushSync() the outcome of an earlier failed write can still arrive and start retry_,
    // with nothing left to write.
    if (!latest_) return;
    const quint64 generation = generation_;
    QPointer<DebouncedFileWriter> self(this);
    worker_.start([self, path = path_, encode = latest_, generation] {
        Result<void> outcome = write(path, encode);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, generation, outcome = std::move(outcome)] {
                if (self) self->finished(generation, outcome);
            },
            Qt::QueuedConnection);
    });
}

void DebouncedFileWriter::finished(quint64 generation, const Result<void>& outcome) {
    // A request made during write 1 raises generation_ to 2; write 1 then reports 1, so the newer
    // request stays pending.
    if (outcome) {
        // Only the newest request being on disk means nothing waits any more.
        if (generation_ == generation) latest_ = nullptr;
    } else {
        qCWarning(appLog).noquote() << "Couldn't save" << path_ << "-" << outcome.error().message;
        // The request stays pending; unless a newer one is on its way, try again later.
        if (generation_ == generation && !quiet_.isActive()) retry_.start();
        emit failed(outcome.error().message);
    }
    emit written(outcome.has_value());
}

Result<void> DebouncedFileWriter::flushSync() {
    quiet_.stop();
    retry_.stop();
    // The outcome of the write waited for here is still queued, so latest_ is still set and the
    // same bytes may be written once more.
    worker_.waitForDone();
    if (!latest_) return {};
    Result<void> outcome = write(path_, latest_);
    if (outcome) {
        latest_ = nullptr;
    } else {
        qCWarning(appLog).noquote() << "Couldn't save" << path_ << "-" << outcome.error().message;
    }
    return outcome;
}

Result<void> DebouncedFileWriter::write(const QString& path, const Encoder& encode) {
    const std::optional<QByteArray> bytes = encode();
    if (!bytes) return failure(QStringLiteral("Susso.History"), 3, QCoreApplication::translate("DebouncedFileWriter", "The history could not be encoded."));
    if (Result<void> written = writeFileAtomically(path, *bytes); !written) return written;
    SussoStorage::protectFile(path);
    return {};
}
