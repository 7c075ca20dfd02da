#pragma once

#include "core/Error.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace platform {
class AudioCapture;
class AudioRecorder;
}
class ListeningEngines;

// A chunk of the microphone, recorded whole to its file.
struct RecordedChunk {
    QString path;
    int seq = 0;  // from 0, in the order the chunks were recorded
};

// The microphone cut into chunk files, each cut at the interval the listen mode asks for (asked
// afresh before every wait, so a change of mode counts from the next chunk). The next chunk
// starts before the one before it stops, and that one ends exactly where the next began: every
// sample lands in one chunk, none in two. Main thread only.
class ChunkRecorder : public QObject {
    Q_OBJECT
public:
    // Chunks are recorded from `capture` into `folder`; both, and `engines`, must outlive this.
    ChunkRecorder(platform::AudioCapture& capture, const ListeningEngines& engines, QString folder, QObject* parent = nullptr);
    ~ChunkRecorder() override;

    // Starts a new take with chunk 0, and the cutting. Nothing records when the microphone
    // could not start.
    Result<void> start();
    // Cuts the chunk being recorded now and goes on with the next (the interval counts afresh).
    void cutNow();
    // Stops recording: the chunk being recorded is closed whole, and handed back.
    std::optional<RecordedChunk> stop();
    // Stops, leaving the chunk being recorded on disk, and forgets the take.
    void reset();

    bool isRecording() const { return recorder_ != nullptr; }
    // Chunks started in this take.
    int chunkCount() const { return nextSeq_; }
    // The chunk being recorded now.
    int currentSeq() const { return current_.seq; }
    // A meter reading of the chunk being recorded, in dBFS; nothing when none is.
    std::optional<float> averagePower();

signals:
    // A chunk was cut and is complete on disk.
    void chunkCut(const RecordedChunk& chunk);
    // The chunk after a cut could not start: recording has stopped (the chunk before is still
    // announced, after this).
    void failed(const Error& error);

private:
    Result<void> startChunk();
    void cut();
    QCoro::Task<void> cutEveryInterval(quint64 loopId);

    platform::AudioCapture& capture_;
    const ListeningEngines& engines_;
    const QString folder_;
    std::unique_ptr<platform::AudioRecorder> recorder_;
    RecordedChunk current_;
    int nextSeq_ = 0;
    quint64 loopId_ = 0;
};
