#include "dictation/WordsWhileHeld.h"

#include "core/Log.h"
#include "dictation/HoldTake.h"
#include "engines/SpeechScreen.h"
#include "engines/TranscriptionEngine.h"

#include <QElapsedTimer>
#include <QPointer>
#include <limits>

namespace {

// For the benchmarks' "before" column: every take is heard whole after the release.
bool heardWholeAfterRelease() { return qEnvironmentVariableIntValue("SUSSO_DECODE_AFTER_RELEASE") == 1; }

}  // namespace

std::unique_ptr<WordsWhileHeld> WordsWhileHeld::start(TranscriptionEngine& engine, platform::AudioCapture& capture,
                                                      const HoldTake& take, const QString& languageCode) {
    if (heardWholeAfterRelease()) return nullptr;
    std::optional<TranscriptionEngine::StreamDecoding> decoding = engine.streamDecoding(capture, languageCode);
    if (!decoding) return nullptr;
    std::unique_ptr<WordsWhileHeld> held(
        new WordsWhileHeld(engine, languageCode, std::shared_ptr<LiveSpeechDecoder>(std::move(decoding->decoder))));
    // No cue: nothing to leave out. Otherwise its window, which stays the greatest position
    // until the cue has left the speakers.
    LiveSpeechDecoder::Take from{take.startPosition(), {}};
    if (std::shared_ptr<const HoldTake::CueWindow> cue = take.cueWindow())
        from.silentUntil = [cue] { return cue->heardUntil.load(); };
    held->listen(decoding->locale, std::move(from));
    return held;
}

WordsWhileHeld::WordsWhileHeld(TranscriptionEngine& engine, QString languageCode, std::shared_ptr<LiveSpeechDecoder> decoder)
    : engine_(&engine), languageCode_(std::move(languageCode)), decoder_(std::move(decoder)) {
    connect(decoder_.get(), &LiveSpeechDecoder::textChanged, this, [this](const QString& settled, const QString& inProgress) {
        if (finishing_) return;
        const QString heard = (settled.trimmed() + u' ' + inProgress.trimmed()).trimmed();
        if (heard == heardSoFar_) return;
        heardSoFar_ = heard;
        emit heardSoFarChanged();
    });
}

WordsWhileHeld::~WordsWhileHeld() {
    disconnect(decoder_.get(), nullptr, this, nullptr);
    decoder_->cancel();
}

QCoro::Task<void> WordsWhileHeld::listen(QString locale, LiveSpeechDecoder::Take take) {
    QPointer<WordsWhileHeld> self(this);
    std::shared_ptr<LiveSpeechDecoder> decoder = decoder_;
    QElapsedTimer loading;
    loading.start();
    auto starting = decoder->start(locale, std::move(take));
    const Result<void> started = co_await std::move(starting);
    if (!self) co_return;
    if (!started) {
        qCDebug(appLog).noquote() << "held: the stream decoder did not start:" << started.error().message;
        stream_ = Stream::failed;
        co_return;
    }
    qCDebug(appLog) << "held: decoding the take while it records; the model loaded in" << loading.elapsed() << "ms";
    stream_ = Stream::running;
    warm_ = decoder->isWarm();
}

void WordsWhileHeld::stop(const HoldTake& take) {
    if (stream_ == Stream::running && !finishing_) finishing_.emplace(finish(take.endPosition()));
    else if (!finishing_) decoder_->cancel();
    if (heardSoFar_.isEmpty()) return;
    heardSoFar_.clear();
    emit heardSoFarChanged();
}

QCoro::Task<QString> WordsWhileHeld::finish(std::int64_t endsAt) {
    std::shared_ptr<LiveSpeechDecoder> decoder = decoder_;
    auto finishing = decoder->finish(endsAt);
    QString words = co_await std::move(finishing);
    co_return words;
}

QCoro::Task<Result<QString>> WordsWhileHeld::words(std::unique_ptr<WordsWhileHeld> held, const SpeechScreen& speech,
                                                   TranscriptionEngine& engine, QString path, QString languageCode) {
    // The engine or the language changed since the press, or the decoder is not running (its
    // model still loading after a short hold, or it could not start): the file, heard whole.
    if (!held || held->engine_ != &engine || held->languageCode_ != languageCode || !held->finishing_) {
        held.reset();
        auto hearing = speech.transcribe(engine, path, languageCode);
        Result<QString> heard = co_await std::move(hearing);
        co_return heard;
    }
    // A decoder new to this microphone (the first hold after the start) mishears more than the
    // whole file: the file is heard whole, and the decoder hears its take to the end meanwhile,
    // so that it is fitted to the microphone for the next hold.
    if (!held->warm_) {
        qCDebug(appLog) << "held: the decoder was new to this microphone; the take is heard whole";
        auto hearing = speech.transcribe(engine, path, languageCode);
        Result<QString> heard = co_await std::move(hearing);
        (void)co_await std::move(*held->finishing_);
        co_return heard;
    }
    // The file is screened for speech while the decoder hears the last of the take.
    auto screening = speech.holdsSpeech(path);
    const bool speechInIt = co_await std::move(screening);
    const QString heard = co_await std::move(*held->finishing_);
    if (!speechInIt) {
        qCDebug(appLog) << "speech: none in the recording; no engine hears it";
        co_return failure(QString::fromLatin1(SpeechScreen::errorDomain), SpeechScreen::nothingHeard,
                          SpeechScreen::nothingHeardText);
    }
    co_return heard.trimmed();
}
