/*
 * Loads a whisper.cpp model and turns audio into cleaned text. load() has the file checked, by
 * structure and by the caller's own test, before whisper.cpp opens it, and hands out a shared
 * const object whose last owner frees the context. transcribeFile() decodes audio and passes the
 * samples to transcribe(), which cuts the prompt to the token budget, runs the decoder and cleans
 * the result in joinSegments(). Each run has its own state, so nothing carries over to the next.
 */
#include "engines/WhisperModel.h"

#include "engines/AudioPCMDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <mutex>
#include <whisper.h>
#include <QCoreApplication>

namespace {

void quietLog(ggml_log_level, const char*, void*) {}

// whisper.cpp's own log goes nowhere; set once, before the first load of any model.
void silenceWhisperLog() {
    // The log callback is global to whisper.cpp and loads may come from several threads, hence the
    // once flag.
    static std::once_flag once;
    std::call_once(once, [] { whisper_log_set(quietLog, nullptr); });
}

Error modelError(int code, const QString& message) { return Error{QStringLiteral("Susso.WhisperBridge"), code, message}; }

// Trims spaces and tabs, not line breaks.
QString trimBlanks(const QString& text) {
    // For text of nothing but blanks the first loop runs to the end, and mid() gives an empty
    // string.
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.mid(start, end - start);
}

// A run's state, freed with the run.
struct StateDeleter {
    void operator()(whisper_state* state) const { whisper_free_state(state); }
};

}  // namespace

Result<std::shared_ptr<const WhisperModel>> WhisperModel::load(const QString& path, Acceptance accepts) {
    silenceWhisperLog();
    if (!QFileInfo(path).isFile()) return std::unexpected(modelError(-1, QStringLiteral("Whisper model not found at ") + path));
    // whisper.cpp reads its input on trust; a damaged file is refused before it gets there.
    auto shape = WhisperModelCheck::inspect(path);
    if (!shape) return std::unexpected(shape.error());
    if (accepts)
        if (auto accepted = accepts(*shape, path); !accepted) return std::unexpected(accepted.error());
    whisper_context_params params = whisper_context_default_params();
    params.use_gpu = false;
    // Loaded without a state, because transcribe() makes one for each run.
    whisper_context* context = whisper_init_from_file_with_params_no_state(QFile::encodeName(path).constData(), params);
    if (!context)
        return std::unexpected(modelError(-3, QCoreApplication::translate("WhisperModel", "Whisper couldn't load the model at %1. Delete it and "
                                                             "download it again.")
                                                  .arg(path)));
    // The constructor is private, so std::make_shared can't be used here.
    return std::shared_ptr<const WhisperModel>(new WhisperModel(path, context));
}

WhisperModel::~WhisperModel() { whisper_free(context_); }

Result<QString> WhisperModel::transcribeFile(const QString& audioPath, const WhisperDecoding& decoding) const {
    auto samples = AudioPCMDecoder::monoFloat(audioPath, 16000.0);
    if (!samples) return std::unexpected(samples.error());
    if (samples->empty()) return QString();
    return transcribe(*samples, decoding);
}

Result<QString> WhisperModel::transcribe(const std::vector<float>& samples, const WhisperDecoding& decoding) const {
    whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
    params.print_progress = false;
    params.print_realtime = false;
    params.print_special = false;
    params.print_timestamps = false;
    params.no_timestamps = !decoding.timestamps;
    params.suppress_blank = decoding.suppressBlank;
    params.audio_ctx = decoding.audioContext;
    // params keeps bare pointers, so the language and prompt bytes live in locals that outlast the
    // whisper call. Passing a temporary's constData() would leave them dangling.
    const QByteArray language = decoding.language.toUtf8();
    // whisper_lang_id() is negative for a code it doesn't know, so "xx" falls back to "auto" just
    // as an empty language does.
    params.language = !language.isEmpty() && whisper_lang_id(language.constData()) >= 0 ? language.constData() : "auto";
    const QByteArray prompt = promptWithinBudget(decoding.prompt).toUtf8();
    if (!prompt.isEmpty()) {
        params.initial_prompt = prompt.constData();
        params.carry_initial_prompt = true;
    }

    // Freed on every way out, including the error return. The segment texts belong to this state,
    // so they are copied into QStrings before it goes.
    const std::unique_ptr<whisper_state, StateDeleter> state(whisper_init_state(context_));
    if (!state || whisper_full_with_state(context_, state.get(), params, samples.data(), int(samples.size())) != 0)
        return std::unexpected(modelError(-4, QCoreApplication::translate("WhisperModel", "Whisper couldn't transcribe this recording.")));
    QStringList segments;
    const int count = whisper_full_n_segments_from_state(state.get());
    for (int i = 0; i < count; ++i) segments.append(QString::fromUtf8(whisper_full_get_segment_text_from_state(state.get(), i)));
    return joinSegments(segments);
}

// A text context of 2 would give 0, which the maximum lifts to 1.
int WhisperModel::promptTokenBudget() const { return std::max(1, whisper_n_text_ctx(context_) / 2 - 1); }

int WhisperModel::tokenCount(const QString& text) const {
    const QByteArray bytes = text.toUtf8();
    // A token covers at least one byte, so this never runs short.
    std::vector<whisper_token> tokens(std::size_t(bytes.size()) + 1);
    return std::max(0, whisper_tokenize(context_, bytes.constData(), tokens.data(), int(tokens.size())));
}

QString WhisperModel::promptWithinBudget(const QString& prompt) const {
    const int budget = promptTokenBudget();
    // Since a token covers at least one byte, a prompt with no more bytes than the budget must
    // fit, and tokenizing is skipped.
    if (prompt.toUtf8().size() <= budget) return prompt;
    // Entries are split at ", ", so "Anna Berg" is kept or dropped as a whole. A single entry that
    // is over the budget leaves an empty prompt.
    const QStringList words = prompt.split(QStringLiteral(", "));
    // The most words from the start that fit.
    qsizetype fits = 0, tooMany = words.size() + 1;
    // Binary search: `fits` entries are known to fit (none at the start), while `tooMany` is known
    // not to or lies one past the end. With 10 entries of which 6 fit, it tries 5, 8, 6 and 7,
    // then stops at 6. It relies on the token count growing with the entries.
    while (tooMany - fits > 1) {
        const qsizetype middle = (fits + tooMany) / 2;
        if (tokenCount(words.first(middle).join(QStringLiteral(", "))) <= budget)
            fits = middle;
        else
            tooMany = middle;
    }
    return words.first(fits).join(QStringLiteral(", "));
}

QString WhisperModel::joinSegments(const QStringList& segments) {
    QStringList kept;
    for (const QString& segment : segments) {
        const QString text = trimBlanks(segment);
        if (!text.isEmpty() && !isWhisperNoiseToken(text)) kept.append(text);
    }
    // trimmed() also takes line breaks off both ends, which trimBlanks() leaves in place.
    return kept.join(u' ').trimmed();
}

// Judges a segment as a whole: "[BLANK_AUDIO]", "[Music]" and "(soft music)" count as noise, while
// "He said (softly)" doesn't, because the patterns are anchored at both ends. Round brackets and
// asterisks match lower case only, so "(Music)" is kept.
bool WhisperModel::isWhisperNoiseToken(const QString& text) {
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("^\\[[A-Z_ ]+\\]$")),
        QRegularExpression(QStringLiteral("^\\[[A-Za-z ]+\\]$")),
        QRegularExpression(QStringLiteral("^\\([a-z ]+\\)$")),
        QRegularExpression(QStringLiteral("^\\* [a-z ]+ \\*$")),
    };
    const QString t = trimBlanks(text);
    for (const auto& pattern : patterns)
        if (pattern.match(t).hasMatch()) return true;
    // These are compared in full, ignoring case: "Thank you." is dropped, "Thank you" without the
    // full stop stays.
    const QString lower = t.toLower();
    return lower == u"you" || lower == u"thank you." || lower == u"." || lower == u"...";
}
