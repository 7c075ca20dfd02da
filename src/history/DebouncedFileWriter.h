#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <optional>

// Coalesces many save requests into one write. A request hands over an encoder (a function that
// can run on any thread, owns a copy of what it encodes, and answers the file's bytes or nothing
// when encoding fails). After a quiet interval the newest encoder runs on a background thread and
// its bytes replace the file atomically; writes never overlap. A request stays pending until its
// bytes are on disk: a failed write is retried at the next request, after `retryMs`, and by
// flushSync(), which writes a request still waiting before the program exits. Main thread only.
class DebouncedFileWriter : public QObject {
    Q_OBJECT
public:
    using Encoder = std::function<std::optional<QByteArray>()>;

    explicit DebouncedFileWriter(QString path, int intervalMs = 400, int retryMs = 15'000, QObject* parent = nullptr);
    ~DebouncedFileWriter() override;

    void schedule(Encoder encode);
    // Blocks until a write under way has finished, then writes the newest request not yet
    // written. Answers the failure when that write failed (the request then stays pending).
    Result<void> flushSync();

    const QString& path() const { return path_; }
    // Whether a request waits to be written.
    bool hasPending() const { return latest_ != nullptr; }

signals:
    // A write reached the disk (or failed, and the old file stayed); for tests and benchmarks.
    void written(bool ok);
    // A write failed, with the sentence saying why; it is tried again.
    void failed(const QString& reason);

private:
    void startWrite();
    void finished(quint64 generation, const Result<void>& outcome);
    static Result<void> write(const QString& path, const Encoder& encode);

    QString path_;
    QTimer quiet_;
    QTimer retry_;
    QThreadPool worker_;  // one thread: at most one write to the file at a time
    Encoder latest_;
    quint64 generation_ = 0;
};
