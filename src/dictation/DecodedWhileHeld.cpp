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
    auto starting = decoder_.start(locale);
    const Result<void> started = co_await std::move(starting);
    if (!self) co_return;
    if (!started) qCDebug(appLog).noquote() << "dictation: no decoding while the key is held:" << started.error().message;
    running_ = started.has_value();
    emit startEnded();
}

QCoro::Task<Result<QString>> DecodedWhileHeld::transcribe(QString filePath, QString languageCode) {
    QPointer<DecodedWhileHeld> self(this);
    while (!running_) {
        auto ending = qCoro(this, &DecodedWhileHeld::startEnded);
        co_await std::move(ending);
        if (!self) co_return failure(QStringLiteral("Susso.DecodedWhileHeld"), 1, QStringLiteral("The dictation was stopped."));
    }
    if (!*running_) {
        auto hearing = engine_.transcribe(filePath, languageCode);
        Result<QString> heard = co_await std::move(hearing);
        co_return heard;
    }
    auto finishing = decoder_.finish();
    const QString words = co_await std::move(finishing);
    co_return words;
}

void DecodedWhileHeld::Drop::operator()(DecodedWhileHeld* held) const {
    if (!held) return;
    held->decoder_.cancel();
    // Its thread may still be loading the model: it goes when the load has ended.
    if (held->running_) {
        held->deleteLater();
        return;
    }
    connect(held, &DecodedWhileHeld::startEnded, held, &QObject::deleteLater);
}
