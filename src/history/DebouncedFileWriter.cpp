#include "history/DebouncedFileWriter.h"

#include "core/AtomicFile.h"
#include "services/SussoStorage.h"

#include <QCoreApplication>
#include <QPointer>

DebouncedFileWriter::DebouncedFileWriter(QString path, int intervalMs, QObject* parent)
    : QObject(parent), path_(std::move(path)) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(intervalMs);
    connect(&quiet_, &QTimer::timeout, this, &DebouncedFileWriter::startWrite);
    worker_.setMaxThreadCount(1);
    worker_.setThreadPriority(QThread::LowPriority);
}

DebouncedFileWriter::~DebouncedFileWriter() { worker_.waitForDone(); }

void DebouncedFileWriter::schedule(Encoder encode) {
    latest_ = std::move(encode);
    ++generation_;
    quiet_.start();  // a burst of requests restarts the quiet time: one write after the last
}

void DebouncedFileWriter::startWrite() {
    if (!latest_) return;
    const quint64 generation = generation_;
    QPointer<DebouncedFileWriter> self(this);
    worker_.start([self, path = path_, encode = latest_, generation] {
        const bool ok = write(path, encode);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, generation, ok] {
                if (!self) return;
                // Only the newest request being on disk means nothing waits any more.
                if (self->generation_ == generation) self->latest_ = nullptr;
                emit self->written(ok);
            },
            Qt::QueuedConnection);
    });
}

void DebouncedFileWriter::flushSync() {
    quiet_.stop();
    worker_.waitForDone();
    if (!latest_) return;
    Encoder encode = std::move(latest_);
    latest_ = nullptr;
    write(path_, encode);
}

bool DebouncedFileWriter::write(const QString& path, const Encoder& encode) {
    const std::optional<QByteArray> bytes = encode();
    if (!bytes) return false;
    if (!writeFileAtomically(path, *bytes)) return false;
    SussoStorage::protectFile(path);
    return true;
}
