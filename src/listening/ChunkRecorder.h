#pragma once

#include "core/Error.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <cstdint>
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

// The microphone cut into chunk files at the interval the listen mode asks for (asked afresh
// before every wait, so a change of mode counts from the next chunk). At each chunk's time the
// cut goes back into the quietest 200 ms of the last 1.5 s (PauseCut), so a word said across
// that time stays whole: the next chunk begins there with the samples the stream kept, and the
// one before ends exactly where the next began. Every sample lands in one chunk, none in two.
// The times stay on the interval's beat, counted from the start (or from the last cut made at
// once), wherever in their 1.5 s the cuts land, so the chunks keep the interval on average.
// Main thread only.
class ChunkRecorder : public QObject {
    Q_OBJECT
public:
    // Chunks are recorded from `capture` into `folder`; both, and `engines`, must outlive this.
    ChunkRecorder(platform::AudioCapture& capture, const ListeningEngines& engines, QString folder, QObject* parent = nullptr);
    ~ChunkRecorder() override;

    // Starts a new take with chunk 0, and the cutting. Nothing records when the microphone
    // could not start.
    Result<void> start();
    // Cuts the chunk being recorded right now, not at a pause, and goes on with the next (the
    // interval counts afresh).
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
    // From the stream position `from` (a moment back), or from now.
    Result<void> startChunk(std::optional<std::int64_t> from = std::nullopt);
    void cut(std::optional<std::int64_t> from = std::nullopt);
    // The stream position to cut at: the quietest moment of the last 1.5 s (PauseCut), never
    // before this chunk's first sample.
    std::int64_t pauseBeforeNow() const;
    QCoro::Task<void> cutEveryInterval(quint64 loopId);

    platform::AudioCapture& capture_;
    const ListeningEngines& engines_;
    const QString folder_;
    std::unique_ptr<platform::AudioRecorder> recorder_;
    RecordedChunk current_;
    int nextSeq_ = 0;
    quint64 loopId_ = 0;
};
