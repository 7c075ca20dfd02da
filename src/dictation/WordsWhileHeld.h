#pragma once

#include "core/Error.h"
#include "engines/LiveSpeechDecoder.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class HoldTake;
class SpeechScreen;
class TranscriptionEngine;
namespace platform {
class AudioCapture;
}

// A hold's take heard while it is recorded, for an engine that decodes a stream (System
// speech): its streaming decoder hears exactly the take's samples, from the first one, with the
// start cue heard as the silence the file holds there. At the release only the last fraction of
// a second is left to decode. The take's file is written as ever, for history and another try.
// The words heard so far are shown while the key is held. Main thread only.
class WordsWhileHeld : public QObject {
    Q_OBJECT
public:
    // Starts hearing `take` from `capture` when `engine` decodes while held (the language as a
    // transcription would be given it); nothing for any other engine.
    static std::unique_ptr<WordsWhileHeld> start(TranscriptionEngine& engine, platform::AudioCapture& capture,
                                                 const HoldTake& take, const QString& languageCode);
    ~WordsWhileHeld() override;

    // The words heard so far, settled and in progress; empty before the first one and after
    // the stop.
    QString heardSoFar() const { return heardSoFar_; }
    // The decoder runs (its model has loaded): the words at the release will come from it.
    bool isStreaming() const { return stream_ == Stream::running; }
    // The take has stopped: the decoder hears the rest of what its file holds, and nothing after.
    void stop(const HoldTake& take);

    // After the take has stopped: its words, as `speech` answers them for the file at `path`
    // ("Nothing heard" for a take with no speech). They are the streamed words when `held` heard
    // the take with this engine and language and its decoder ran; otherwise the file is heard
    // whole, as it is without `held`.
    static QCoro::Task<Result<QString>> words(std::unique_ptr<WordsWhileHeld> held, const SpeechScreen& speech,
                                              TranscriptionEngine& engine, QString path, QString languageCode);

signals:
    void heardSoFarChanged();

private:
    WordsWhileHeld(TranscriptionEngine& engine, QString languageCode, std::shared_ptr<LiveSpeechDecoder> decoder);
    QCoro::Task<void> listen(QString locale, LiveSpeechDecoder::Take take);
    QCoro::Task<QString> finish(std::int64_t endsAt);

    enum class Stream { loading, running, failed };

    TranscriptionEngine* const engine_;
    const QString languageCode_;
    // Shared with the start while the model loads: a hold released meanwhile lets it go without
    // waiting for the load.
    std::shared_ptr<LiveSpeechDecoder> decoder_;
    Stream stream_ = Stream::loading;
    // The decoder had heard this microphone before this hold.
    bool warm_ = false;
    // From the stop of a running decoder on: its last words.
    std::optional<QCoro::Task<QString>> finishing_;
    QString heardSoFar_;
};
