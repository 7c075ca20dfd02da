/*
 * Transcribes files and live takes with the platform's recogniser, and installs the package that
 * brings a language's model. Both start by turning a language code into a locale the recogniser
 * supports; without one, a transcription fails and a live take gets no decoder. File recognition
 * runs on a worker thread, while the install is a coroutine that reports progress through the
 * inherited download state. A generation number ties each install to the request that began it, so
 * one that was cancelled can no longer change that state.
 */
#include "engines/SystemSpeechEngine.h"

#include "engines/AudioPCMDecoder.h"
#include "engines/LiveSpeechDecoder.h"
#include "engines/TranscriptionSettings.h"
#include "platform/SpeechRecognizer.h"

#include <QCoroFuture>
#include <QLocale>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <QCoreApplication>

namespace {

Error speechError(int code, const QString& message) { return Error{SystemSpeechEngine::errorDomain, code, message}; }

Error unsupportedLocale(const QString& tag) {
    return speechError(-301, QCoreApplication::translate("SystemSpeechEngine", "System speech doesn't support “%1” on this computer.").arg(tag));
}

Result<QString> recognizeFile(platform::SpeechRecognizer& recognizer, const QString& path, const QString& locale) {
    auto samples = AudioPCMDecoder::monoFloat(path, 16000.0);
    if (!samples) return std::unexpected(samples.error());
    std::vector<short> pcm(samples->size());
    // Clamping comes first because a sample beyond full scale would not fit a short: 1.2 becomes
    // 32767, -1.0 becomes -32767 and 0.5 becomes 16384.
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = short(std::lrint(std::clamp((*samples)[i], -1.0f, 1.0f) * 32767.0f));
    // A recording without samples gives empty text, not an error, and the recogniser is not
    // called.
    if (pcm.empty()) return QString();
    return recognizer.recognize(locale, pcm);
}

}  // namespace

SystemSpeechEngine::SystemSpeechEngine(platform::SpeechRecognizer& recognizer) : recognizer_(recognizer) {
    refreshAvailability();
}

QString SystemSpeechEngine::preferredLocale() {
    const QString setting = TranscriptionSettings::language();
    if (isGivenLanguage(setting)) return setting;
    // Qt writes the locale with an underscore, "de_DE"; the tag takes a hyphen, "de-DE".
    return QLocale::system().name().replace(u'_', u'-');
}

void SystemSpeechEngine::refreshAvailability() {
    // Looking for an installed model is a folder check, so the answer comes at once.
    const auto supported = recognizer_.supportedLocale(preferredLocale());
    // One lookup answers both questions: here a locale counts as supported exactly when its model
    // is found.
    setLocaleSupported(supported.has_value());
    setModelInstalled(supported.has_value());
}

void SystemSpeechEngine::installModel() {
    if (installing_) return;
    installing_ = true;
    beginAttempt();
    // The number is raised before the coroutine starts, so anything still arriving from an earlier
    // install no longer matches.
    runInstall(++generation_);
}

QCoro::Task<void> SystemSpeechEngine::runInstall(quint64 generation) {
    // The engine may be destroyed while the package installs; the guarded pointer turns null then,
    // where `this` would dangle.
    QPointer<SystemSpeechEngine> self(this);
    platform::SpeechRecognizer& recognizer = recognizer_;
    const QString tag = preferredLocale();
    // The model may already be there, for instance installed by other means since the last check;
    // then no package is needed.
    if (recognizer.supportedLocale(tag)) {
        finishInstall();
        co_return;
    }
    const auto package = recognizer.packageFor(tag);
    if (!package) {
        failInstall(unsupportedLocale(tag).message);
        co_return;
    }
    auto installing = recognizer.installPackage(*package, [self, generation](double fraction) {
        if (self && generation == self->generation_) self->setDownloadProgress(std::clamp(fraction, 0.0, 1.0));
    });
    auto result = co_await std::move(installing);
    // The pointer is tested first because generation_ is a member. An install started as 1 and
    // cancelled finds 2 here and leaves without touching state that may belong to a newer one.
    if (!self || generation != generation_) co_return;  // cancelled meanwhile
    if (!result) {
        failInstall(result.error().message);
        co_return;
    }
    // A successful package install is not proof enough: the locale is looked up again before the
    // engine calls itself installed.
    if (!recognizer.supportedLocale(tag)) {
        failInstall(QCoreApplication::translate("SystemSpeechEngine", "The package %1 was installed, but no model for “%2” came with it.").arg(*package, tag));
        co_return;
    }
    finishInstall();
}

void SystemSpeechEngine::finishInstall() {
    installing_ = false;
    setLocaleSupported(true);
    setModelInstalled(true);
    setDownloadProgress(1.0);
    clearProgressLater();
}

void SystemSpeechEngine::failInstall(const QString& message) {
    installing_ = false;
    setDownloadProgress(std::nullopt);
    setLastError(message);
}

void SystemSpeechEngine::cancelDownload() {
    // Moving the number on is what cancels: the waiting coroutine is not stopped, but its progress
    // and its result are ignored from now on.
    ++generation_;
    installing_ = false;
    abandonAttempt();
}

std::optional<QString> SystemSpeechEngine::localeFor(const QString& languageCode) {
    std::optional<QString> locale;
    if (isGivenLanguage(languageCode)) locale = recognizer_.supportedLocale(languageCode);
    // Reached for "auto" and for a named language without a model, so a request for one language
    // can be heard in the preferred one.
    if (!locale) locale = recognizer_.supportedLocale(preferredLocale());
    return locale;
}

std::optional<TranscriptionEngine::StreamDecoding> SystemSpeechEngine::streamDecoding(platform::AudioCapture& capture,
                                                                                      const QString& languageCode) {
    const std::optional<QString> locale = localeFor(languageCode);
    if (!locale) return std::nullopt;
    return StreamDecoding{std::make_unique<LiveSpeechDecoder>(recognizer_, capture), *locale};
}

QCoro::Task<Result<QString>> SystemSpeechEngine::transcribe(QString filePath, QString languageCode) {
    platform::SpeechRecognizer& recognizer = recognizer_;
    const std::optional<QString> locale = localeFor(languageCode);
    if (!locale)
        co_return std::unexpected(speechError(-302, QCoreApplication::translate("SystemSpeechEngine", "System speech doesn't support the selected language on this computer.")));
    const QString chosen = *locale;
    // Decoding and recognising would block the main thread. The strings are copied into the task,
    // but the recogniser is held by reference and must outlive it.
    QFuture<Result<QString>> recognizing =
        QtConcurrent::run([&recognizer, filePath, chosen] { return recognizeFile(recognizer, filePath, chosen); });
    auto text = co_await recognizing;
    if (!text) co_return std::unexpected(text.error());
    co_return text->trimmed();
}

void SystemSpeechEngine::setLocaleSupported(bool value) {
    if (value == localeSupported_) return;
    localeSupported_ = value;
    emit localeSupportedChanged();
}
