#pragma once

#include "core/Error.h"
#include "engines/TranscriptionEngine.h"

#include <QCoro/QCoroTask>
#include <QString>

// Hands an engine only recordings that hold speech. A take, chunk or piece with none never
// reaches an engine: Whisper makes words up from silence ("Thank you."), and the cloud services
// charge for it. The on-device Whisper engines hear the speech without the silence around it.
class SpeechScreen {
public:
    // `everything` lets every recording through unread, for stand-in audio that is no speech.
    enum class Mode { screen, everything };
    explicit SpeechScreen(Mode mode = Mode::screen) : mode_(mode) {}

    static constexpr auto errorDomain = "Susso.SpeechScreen";
    enum ErrorCode { nothingHeard = 1 };
    static inline const QString nothingHeardText = QStringLiteral("Nothing heard");
    static bool isNothingHeard(const Error& error) { return error.domain == QLatin1String(errorDomain) && error.code == nothingHeard; }

    // The engine's words for the speech in `path`; fails with `nothingHeard` when there is none.
    // A recording that cannot be read goes to the engine as it is, which says what is wrong.
    // `earlierWords`: what the engine heard just before, when the recording goes on from another
    // (TranscriptionEngine::transcribeAfter).
    QCoro::Task<Result<QString>> transcribe(TranscriptionEngine& engine, QString path, QString language,
                                            QString earlierWords = {}) const;
    // Whether the recording at `path` would reach an engine: it holds speech, or can't be read.
    QCoro::Task<bool> holdsSpeech(QString path) const;

private:
    Mode mode_;
};
