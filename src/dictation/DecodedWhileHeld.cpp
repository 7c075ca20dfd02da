/*
 * Starts a streaming decoder on construction and hands out its words later, with a second engine
 * to fall back on. The outcome of the start lands in running_, and startEnded wakes whoever waits
 * for it. stop() begins finishDecoding() and parks its task in finishing_; transcribe() calls
 * stop() itself, awaits that task and turns to the file when it yields nothing.
 */
#include "dictation/DecodedWhileHeld.h"

#include "core/Log.h"

#include <QCoroSignal>
#include <QPointer>

DecodedWhileHeld::DecodedWhileHeld(platform::SpeechRecognizer& recognizer, platform::AudioCapture& capture,
                                   TranscriptionEngine& systemSpeech, QString locale)
    : decoder_(recognizer, capture), engine_(systemSpeech) {
    start(std::move(locale));
}

QCoro::Task<void> DecodedWhileHeld::start(QString locale) {
    QPointer<DecodedWhileHeld> self(this);
    // One utterance for the whole hold: its words read as the whole take decoded at once would.
    auto starting = decoder_.start(locale, LiveSpeechDecoder::Utterances::oneWhole);
    const Result<void> started = co_await std::move(starting);
    if (!self) co_return;
    if (!started) qCDebug(appLog).noquote() << "dictation: no decoding while the key is held:" << started.error().message;
    running_ = started.has_value();
    emit startEnded();
}

QCoro::Task<std::optional<QString>> DecodedWhileHeld::finishDecoding() {
    QPointer<DecodedWhileHeld> self(this);
    // Asks whether the outcome is known, not whether it is good: a failed start holds false and
    // leaves the loop.
    while (!running_) {
        auto ending = qCoro(this, &DecodedWhileHeld::startEnded);
        co_await std::move(ending);
        if (!self) co_return std::nullopt;
    }
    if (!*running_) co_return std::nullopt;
    auto finishing = decoder_.finish();
    QString words = co_await std::move(finishing);
    co_return words;
}

void DecodedWhileHeld::stop() {
    // The guard keeps stop() followed by transcribe() from finishing the decoder twice.
    if (!finishing_) finishing_.emplace(finishDecoding());
}

QCoro::Task<Result<QString>> DecodedWhileHeld::transcribe(QString filePath, QString languageCode) {
    QPointer<DecodedWhileHeld> self(this);
    stop();
    QCoro::Task<std::optional<QString>> finishing = std::move(*finishing_);
    finishing_.reset();
    const std::optional<QString> words = co_await std::move(finishing);
    if (!self) co_return failure(QStringLiteral("Susso.DecodedWhileHeld"), 1, QStringLiteral("The dictation was stopped."));
    // An empty string is still an answer; only nullopt sends the file to engine_.
    if (words) co_return *words;
    auto hearing = engine_.transcribe(filePath, languageCode);
    Result<QString> heard = co_await std::move(hearing);
    co_return heard;
}

void DecodedWhileHeld::Drop::operator()(DecodedWhileHeld* held) const {
    if (!held) return;
    held->decoder_.cancel();
    // Its thread may still be loading the model: it goes when the load has ended.
    if (held->running_) {
        // running_ is set, be it true or false, so no start is pending.
        held->deleteLater();
        return;
    }
    connect(held, &DecodedWhileHeld::startEnded, held, &QObject::deleteLater);
}
