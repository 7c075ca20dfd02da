#pragma once

#include "core/Error.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class AudioCapture;
class SpeechRecognizer;
}

// Live listening's recogniser: a tap on the shared microphone stream feeds System speech's
// streaming decoder, which runs on a thread of its own. The words of the utterance being
// spoken are the volatile text; each utterance's final words are appended to the settled text
// when the recogniser hears the silence after it. The level comes from the same samples.
// Everything observable lives on the main thread. The recogniser and the capture must outlive it.
class LiveSpeechDecoder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString settled READ settled NOTIFY textChanged)
    Q_PROPERTY(QString volatileText READ volatileText NOTIFY textChanged)
public:
    LiveSpeechDecoder(platform::SpeechRecognizer& recognizer, platform::AudioCapture& capture, QObject* parent = nullptr);
    ~LiveSpeechDecoder() override;

    // A recording the decoder hears beside its file: from its first sample, with the stretch at
    // its start that the file turns to silence (a start cue) heard as silence too.
    struct Take {
        // The stream position of the recording's first sample.
        std::int64_t from = 0;
        // The stream position before which the samples are silence; the greatest position while
        // that is not known yet, and what is captured meanwhile waits. Called on the decoder's
        // thread.
        std::function<std::int64_t()> silentUntil;
    };

    // Loads the recogniser for a language tag ("en", "en-GB": any installed model of the
    // language) on the decoder's thread and starts listening: from now on, or to a recording
    // from its first sample. Fails when the language has no model or the microphone can't start.
    QCoro::Task<Result<void>> start(QString locale, std::optional<Take> take = std::nullopt);
    // Stops listening, lets the decoder finish the utterance in progress, and answers every
    // final result, trimmed at both ends. The volatile text is then empty. With `endsAt`, a
    // recording's end: the samples from that stream position on are not heard.
    QCoro::Task<QString> finish(std::optional<std::int64_t> endsAt = std::nullopt);
    // Stops at once, without a final text.
    void cancel();

    QString settled() const { return settled_; }
    QString volatileText() const { return volatile_; }
    bool isRunning() const { return tap_ >= 0; }
    // Once started: the recogniser had heard this microphone before (LiveRecognition::isWarm).
    bool isWarm() const { return warm_; }

    // min(√(Σx² / n) × 18, 1) over one buffer of samples in [-1, 1]; 0 for an empty buffer.
    static double levelOf(const float* samples, std::size_t count);

signals:
    // After every result: the settled and the volatile text.
    void textChanged(const QString& settled, const QString& volatileText);
    // For every microphone buffer.
    void levelChanged(double level);

public:
    // What the microphone tap, the decoding thread and the main thread share.
    struct Shared;

private:
    void removeTap();
    void drain();

    platform::SpeechRecognizer& recognizer_;
    platform::AudioCapture& capture_;
    std::shared_ptr<Shared> shared_;
    QThreadPool thread_;  // one thread: the model load, then the decoding loop
    QFuture<void> loop_;
    int tap_ = -1;
    bool finished_ = false;
    bool warm_ = false;
    QString settled_;
    QString volatile_;
};
