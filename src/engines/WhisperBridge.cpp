/*
 * Transcribes an audio file with a Whisper model on this computer, from file paths to cleaned
 * text. transcribe() queues a job that runs transcribeBlocking() on a worker, which gets a
 * context, decodes the audio to 16 kHz mono floats, runs inference and joins the segments. A step
 * that fails ends the job with its error. The cached context is guarded by contextLock_, but
 * inference runs outside that lock, so callers of the blocking steps must keep two runs off one
 * context.
 */
#include "engines/WhisperBridge.h"

#include "engines/AudioPCMDecoder.h"
#include "engines/TranscriptionEngine.h"
#include "engines/WhisperModelCheck.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>
#include <whisper.h>

// Owns the whisper_context and frees it with the last shared_ptr. A run holds its own reference,
// so dropping or replacing the cached context can't free memory that inference is using.
struct WhisperBridge::Context {
    QString modelPath;
    whisper_context* whisper = nullptr;
    ~Context() {
        if (whisper) whisper_free(whisper);
    }
};

namespace {

// An empty function instead of null, since null would bring back whisper.cpp's default logging to
// stderr.
void quietLog(ggml_log_level, const char*, void*) {}

// The code matters to callers: acquireContext() treats -1, a missing file, differently from the
// other failures.
Error bridgeError(int code, const QString& message) {
    return Error{QStringLiteral("Susso.WhisperBridge"), code, message};
}

// Trims spaces and tabs, not line breaks.
QString trimBlanks(const QString& text) {
    // The start < end test in both loops makes text of blanks alone come out empty.
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.mid(start, end - start);
}

}  // namespace

WhisperBridge& WhisperBridge::shared() {
    // Never deleted, so no destructor runs at exit while a worker may still be using the bridge.
    static WhisperBridge* bridge = new WhisperBridge();
    return *bridge;
}

// whisper.cpp's own log goes nowhere; set once, before the first load of any model.
static void silenceWhisperLog() {
    static std::once_flag once;
    std::call_once(once, [] { whisper_log_set(quietLog, nullptr); });
}

WhisperBridge::WhisperBridge() { silenceWhisperLog(); }

QCoro::Task<Result<QString>> WhisperBridge::transcribe(QString audioPath, QString modelPath, QString languageCode) {
    auto queued = inferenceSerializer_.run([this, audioPath, modelPath, languageCode]() -> QCoro::Task<Result<QString>> {
        // The job waits for the worker's future, so its turn in the queue lasts until inference
        // has ended.
        QFuture<Result<QString>> working = QtConcurrent::run(
            [this, audioPath, modelPath, languageCode] { return transcribeBlocking(audioPath, modelPath, languageCode); });
        co_return co_await working;
    });
    co_return co_await std::move(queued);
}

Result<QString> WhisperBridge::transcribeBlocking(const QString& audioPath, const QString& modelPath,
                                                  const QString& languageCode) {
    // The model comes first: when it is missing or damaged, no time goes into decoding the audio.
    auto context = acquireContext(modelPath);
    if (!context) return std::unexpected(context.error());
    auto samples = AudioPCMDecoder::monoFloat(audioPath, 16000.0);
    if (!samples) return std::unexpected(samples.error());
    // A recording without samples is an empty transcript, not an error, and never reaches
    // whisper.cpp.
    if (samples->empty()) return QString();
    return infer(**context, *samples, languageCode);
}

void WhisperBridge::dropContext() {
    std::lock_guard lock(contextLock_);
    loadedContext_.reset();
}

QString WhisperBridge::loadedModelPath() const {
    std::lock_guard lock(contextLock_);
    return loadedContext_ ? loadedContext_->modelPath : QString();
}

Result<std::shared_ptr<WhisperBridge::Context>> WhisperBridge::acquireContext(const QString& modelPath) {
    // Held through the whole load, so two callers can't load the same model twice. dropContext()
    // and loadedModelPath() therefore wait while a load is under way.
    std::lock_guard lock(contextLock_);
    // Only the path is compared; a file replaced under the same path is read again only after
    // dropContext().
    if (loadedContext_ && loadedContext_->modelPath == modelPath) return loadedContext_;
    // The old context stays cached until the new one is ready, so both can be in memory for a
    // while.
    auto context = loadContext(modelPath);
    if (!context) {
        if (context.error().code != -1) loadedContext_.reset();  // a missing file leaves the cache alone
        return std::unexpected(context.error());
    }
    loadedContext_ = *context;
    return *context;
}

Result<std::shared_ptr<WhisperBridge::Context>> WhisperBridge::loadContext(const QString& modelPath) {
    // Repeated here because this static method can be called before shared() has made a bridge.
    silenceWhisperLog();
    if (!QFileInfo(modelPath).isFile()) return std::unexpected(bridgeError(-1, QStringLiteral("Whisper model not found at ") + modelPath));
    // whisper.cpp reads its input on trust; a damaged file is refused before it gets there.
    if (auto shape = WhisperModelCheck::inspect(modelPath); !shape) return std::unexpected(shape.error());
    whisper_context_params params = whisper_context_default_params();
    params.use_gpu = false;
    whisper_context* whisper = whisper_init_from_file_with_params(QFile::encodeName(modelPath).constData(), params);
    if (!whisper)
        return std::unexpected(bridgeError(-3, QStringLiteral("Whisper couldn't load the model at %1. Delete it and "
                                                              "download it again.").arg(modelPath)));
    auto context = std::make_shared<Context>();
    context->modelPath = modelPath;
    context->whisper = whisper;
    return context;
}

Result<QString> WhisperBridge::infer(Context& context, const std::vector<float>& samples, const QString& languageCode) {
    whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
    params.language = "auto";
    params.print_progress = false;
    params.print_realtime = false;
    params.print_special = false;
    params.print_timestamps = false;
    params.suppress_blank = true;
    // params.language keeps only a pointer, so these bytes must live until runFull() returns.
    const QByteArray language = languageCode.toUtf8();
    // whisper_lang_id() answers a negative number for a code it doesn't know; detection through
    // "auto" then stays in force.
    if (isGivenLanguage(languageCode) && whisper_lang_id(language.constData()) >= 0) params.language = language.constData();
    return runFull(context, params, samples);
}

Result<QString> WhisperBridge::runFull(Context& context, const whisper_full_params& params, const std::vector<float>& samples) {
    // The results are stored in the context, so the segments must be read before another run uses
    // it.
    if (whisper_full(context.whisper, params, samples.data(), int(samples.size())) != 0)
        return std::unexpected(bridgeError(-4, QStringLiteral("Whisper couldn't transcribe this recording.")));
    QStringList segments;
    const int count = whisper_full_n_segments(context.whisper);
    for (int i = 0; i < count; ++i) segments.append(QString::fromUtf8(whisper_full_get_segment_text(context.whisper, i)));
    return joinSegments(segments);
}

QString WhisperBridge::joinSegments(const QStringList& segments) {
    QStringList kept;
    for (const QString& segment : segments) {
        const QString text = trimBlanks(segment);
        if (!text.isEmpty() && !isWhisperNoiseToken(text)) kept.append(text);
    }
    return kept.join(u' ').trimmed();
}

// The patterns are anchored, so only a segment that is noise as a whole is dropped:
// "[BLANK_AUDIO]" and "(music)" go, "[Music] hello" stays. Likewise "Thank you." goes, but "Thank
// you. Bye." stays.
bool WhisperBridge::isWhisperNoiseToken(const QString& text) {
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("^\\[[A-Z_ ]+\\]$")),
        QRegularExpression(QStringLiteral("^\\[[A-Za-z ]+\\]$")),
        QRegularExpression(QStringLiteral("^\\([a-z ]+\\)$")),
        QRegularExpression(QStringLiteral("^\\* [a-z ]+ \\*$")),
    };
    const QString t = trimBlanks(text);
    for (const auto& pattern : patterns)
        if (pattern.match(t).hasMatch()) return true;
    const QString lower = t.toLower();
    return lower == u"you" || lower == u"thank you." || lower == u"." || lower == u"...";
}
