#include "listening/LiveListenSession.h"

#include "core/Log.h"
#include "engines/TranscriptionEngine.h"
#include "platform/AudioCapture.h"
#include "platform/SpeechRecognizer.h"

#include <QFile>
#include <QLocale>
#include <QPointer>

namespace {

// The language to listen in: the one asked for when the system has a model for it, else the
// user's own locale (the decoder turns an unsupported one into its sentence).
QString listeningLocale(platform::SpeechRecognizer& recognizer, const QString& languageCode) {
    if (isGivenLanguage(languageCode) && recognizer.supportedLocale(languageCode))
        return languageCode;
    return QLocale::system().name().replace(u'_', u'-');
}

}  // namespace

LiveListenSession::LiveListenSession(platform::AudioCapture& capture, platform::SpeechRecognizer* recognizer, QObject* parent)
    : QObject(parent), audio_(capture), recognizer_(recognizer) {
    if (!recognizer_) return;
    decoder_ = std::make_unique<LiveSpeechDecoder>(*recognizer_, audio_);
    connect(decoder_.get(), &LiveSpeechDecoder::textChanged, this, &LiveListenSession::textChanged);
    connect(decoder_.get(), &LiveSpeechDecoder::levelChanged, this, &LiveListenSession::levelChanged);
}

LiveListenSession::~LiveListenSession() { cancel(); }

QCoro::Task<Result<void>> LiveListenSession::start(QString languageCode, std::optional<QString> capturePath) {
    if (!decoder_)
        co_return failure(QStringLiteral("Susso.LiveListen"), -1, tr("System speech isn't on this computer."));
    if (finished_ || capture_ || decoder_->isRunning())
        co_return failure(QStringLiteral("Susso.LiveListen"), -1, tr("Live listening has already started."));

    // The capture recorder starts first, so the second pass also hears what is said while the
    // decoder's model loads.
    if (capturePath) {
        auto made = audio_.makeRecorder(*capturePath);
        if (made && (*made)->record()) {
            capture_ = std::move(*made);
            capturePath_ = capturePath;
        } else {
            qCInfo(listenLog).noquote() << "live capture file not made, no second pass:"
                                        << (made ? QStringLiteral("the microphone could not start") : made.error().message);
            QFile::remove(*capturePath);
        }
    }

    QPointer<LiveListenSession> self(this);
    auto starting = decoder_->start(listeningLocale(*recognizer_, languageCode));
    Result<void> started = co_await std::move(starting);
    if (!self) co_return started;
    if (!started) {
        finished_ = true;
        stopCapture();
        if (capturePath_) QFile::remove(*capturePath_);
        capturePath_.reset();
    }
    co_return started;
}

void LiveListenSession::stopCapture() {
    if (!capture_) return;
    capture_->stop();
    capture_.reset();
}

QCoro::Task<QString> LiveListenSession::finish() {
    if (finished_) co_return settled().trimmed();
    finished_ = true;
    // Closing the capture file first makes it complete before anyone reads it.
    stopCapture();
    if (!decoder_) co_return QString();
    auto finishing = decoder_->finish();
    QString text = co_await std::move(finishing);
    co_return text;
}

void LiveListenSession::cancel() {
    if (finished_) return;
    finished_ = true;
    stopCapture();
    if (decoder_) decoder_->cancel();
}
