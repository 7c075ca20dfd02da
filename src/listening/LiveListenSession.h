#pragma once

#include "core/Error.h"
#include "engines/LiveSpeechDecoder.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace platform {
class AudioCapture;
class AudioRecorder;
class SpeechRecognizer;
}

// One live listening take: System speech's streaming decoder on a tap of the shared microphone
// stream and, when a second pass will follow, a recorder on the same stream writing the take
// to a capture file. Settled and volatile words and the level are announced on the main thread.
// A session runs once: finished or cancelled, it is never restarted. Main thread only.
class LiveListenSession : public QObject {
    Q_OBJECT
public:
    // Without a recogniser (a computer without system speech) the session never starts.
    LiveListenSession(platform::AudioCapture& capture, platform::SpeechRecognizer* recognizer, QObject* parent = nullptr);
    ~LiveListenSession() override;

    // Starts listening in the language given (an absent or "auto" language, or one the system
    // has no model for, falls back to the user's own locale). With a capture path, the take is
    // also recorded there; if that file can't be made the session runs without it. A session
    // that failed to start has stopped everything it began.
    QCoro::Task<Result<void>> start(QString languageCode, std::optional<QString> capturePath);

    // Stops the microphone and the capture file, lets the decoder finish the utterance in
    // progress, and answers every settled word, trimmed at both ends.
    QCoro::Task<QString> finish();
    // Stops at once, without a final text. The capture file stays where it is.
    void cancel();

    QString settled() const { return decoder_ ? decoder_->settled() : QString(); }
    QString volatileText() const { return decoder_ ? decoder_->volatileText() : QString(); }
    // The complete capture file once finished; nothing when the take is not being recorded.
    std::optional<QString> capturePath() const { return capturePath_; }

signals:
    void textChanged(const QString& settled, const QString& volatileText);
    void levelChanged(double level);

private:
    void stopCapture();

    platform::AudioCapture& audio_;
    platform::SpeechRecognizer* recognizer_;
    std::unique_ptr<LiveSpeechDecoder> decoder_;
    std::unique_ptr<platform::AudioRecorder> capture_;
    std::optional<QString> capturePath_;
    bool finished_ = false;
};
