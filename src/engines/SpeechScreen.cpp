/*
 * Decodes a recording on the blocking pool, looks for speech in it, and lets the outcome decide
 * what the engine is given. The outcome travels as a small struct: no speech ends in the
 * nothingHeard failure, an empty path means the original recording, and a filled path names a
 * temporary file with the speech alone. Whoever receives such a path must delete the file. In the
 * `everything` mode none of this runs.
 */
#include "engines/SpeechScreen.h"

#include "core/BlockingPool.h"
#include "core/Log.h"
#include "engines/AudioPCMDecoder.h"
#include "engines/SpeechActivity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <sndfile.h>

namespace {

// What the screen found: no speech, the speech alone in a file of its own, or the recording to
// be heard as it is.
struct Screened {
    // The defaults mean "hear the recording as it is", so each `return {}` in screen(), on a
    // decoding or writing failure too, still sends the recording to the engine.
    bool speech = true;
    QString trimmedPath;
};

// Silence shorter than this around the speech is left in: a file is not worth writing for it.
constexpr double leastTrim = 0.5;

bool writeMono16k(const QString& path, const std::vector<float>& samples, std::size_t from, std::size_t to) {
    SF_INFO info{};
    info.samplerate = SpeechActivity::sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return false;
    const sf_count_t count = sf_count_t(to - from);
    const bool written = sf_write_float(file, samples.data() + from, count) == count;
    // sf_close() stands first so that the handle is released after a short write as well; a failed
    // close also counts as a failed file.
    return sf_close(file) == 0 && written;
}

Screened screen(const QString& path, bool trim) {
    const Result<std::vector<float>> samples = AudioPCMDecoder::monoFloat(path, SpeechActivity::sampleRate);
    if (!samples) return {};
    const std::optional<SpeechActivity::Span> span = SpeechActivity::find(*samples);
    if (!span) return {false, {}};
    // For example, 160000 samples with a span from 16000 to 152000 leave 24000 outside it, 1.5 s,
    // so the file is trimmed; 0.4 s would be left in.
    const double silence = double(samples->size() - (span->to - span->from)) / SpeechActivity::sampleRate;
    if (!trim || silence < leastTrim) return {};
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("susso-speech-XXXXXX.wav")));
    // The file must outlive this object, since the engine reads it later; transcribe() removes it.
    file.setAutoRemove(false);
    if (!file.open()) return {};
    const QString trimmed = file.fileName();
    // Only the reserved name is needed from here on: libsndfile opens the path itself.
    file.close();
    if (!writeMono16k(trimmed, *samples, span->from, span->to)) {
        QFile::remove(trimmed);
        return {};
    }
    return {true, trimmed};
}

}  // namespace

QCoro::Task<Result<QString>> SpeechScreen::transcribe(TranscriptionEngine& engine, QString path, QString language,
                                                      QString earlierWords) const {
    if (mode_ == Mode::everything) {
        auto hearing = engine.transcribeAfter(path, language, earlierWords);
        Result<QString> heard = co_await std::move(hearing);
        co_return heard;
    }
    // Whisper hears the speech alone; the other engines take the recording as it is.
    const bool trim = engine.id() == TranscriptionEngineKind::whisperLocal || engine.id() == TranscriptionEngineKind::whisperLarge;
    QFuture<Screened> screening = QtConcurrent::run(&blockingPool(), [path, trim] { return screen(path, trim); });
    const Screened screened = co_await screening;
    if (!screened.speech) {
        qCDebug(appLog) << "speech: none in the recording; no engine hears it";
        co_return failure(QString::fromLatin1(errorDomain), nothingHeard, nothingHeardText);
    }
    if (screened.trimmedPath.isEmpty()) {
        auto hearing = engine.transcribeAfter(path, language, earlierWords);
        Result<QString> heard = co_await std::move(hearing);
        co_return heard;
    }
    auto hearing = engine.transcribeAfter(screened.trimmedPath, language, earlierWords);
    Result<QString> heard = co_await std::move(hearing);
    // Removed only once the engine has finished with it, whether it succeeded or failed.
    QFile::remove(screened.trimmedPath);
    co_return heard;
}

QCoro::Task<bool> SpeechScreen::holdsSpeech(QString path) const {
    if (mode_ == Mode::everything) co_return true;
    // Without trimming no temporary file is written, so there is none to remove here.
    QFuture<Screened> screening = QtConcurrent::run(&blockingPool(), [path] { return screen(path, false); });
    const Screened screened = co_await screening;
    co_return screened.speech;
}
