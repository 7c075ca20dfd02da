#pragma once

#include "core/Error.h"
#include "engines/WhisperModelCheck.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct whisper_context;

// How whisper.cpp decodes one run, as the engine asking for it chooses. Both engines take
// whisper.cpp's greedy decoding with its temperature fallbacks (0, then 0.2 … 1.0, five
// candidates each, the entropy check standing in for the compression-ratio one).
struct WhisperDecoding {
    // A language whisper.cpp knows ("en", "de"); anything else, or nothing, asks it to detect.
    QString language;
    // Timestamp tokens between segments, whisper.cpp's default.
    bool timestamps = true;
    // Blank answers are suppressed; a warm-up keeps them.
    bool suppressBlank = true;
    // The encoder's context in 20 ms frames; 0 for the whole 30 s window.
    int audioContext = 0;
    // Words the user expects ("Susso, Anna Berg"), whisper.cpp's initial prompt, kept in front
    // of every 30-second window; empty for none.
    QString prompt;
};

// One whisper.cpp model in memory: its context, which holds the weights and is only read while
// a run uses it. Each run makes a state of its own (the caches and buffers of one inference)
// and frees it at its end, which is how whisper.cpp splits the two. Blocking; any thread.
class WhisperModel {
public:
    // Refuses a sound model file that is not what the engine runs; null takes any.
    using Acceptance = Result<void> (*)(const WhisperModelCheck::Shape& shape, const QString& path);

    // Checks the file's structure and what `accepts` asks of its shape, then loads it.
    static Result<std::shared_ptr<const WhisperModel>> load(const QString& path, Acceptance accepts = nullptr);
    ~WhisperModel();
    WhisperModel(const WhisperModel&) = delete;
    WhisperModel& operator=(const WhisperModel&) = delete;

    QString path() const { return path_; }
    // The text in 16 kHz mono samples: the joined, cleaned segments.
    Result<QString> transcribe(const std::vector<float>& samples, const WhisperDecoding& decoding) const;
    // Decodes the audio file first; a file without samples answers an empty string.
    Result<QString> transcribeFile(const QString& audioPath, const WhisperDecoding& decoding) const;

    // The prompt as whisper.cpp keeps it: whole words from its start, as many as fit in the
    // tokens whisper.cpp gives a prompt (half its text context, less one: 223 for every Whisper
    // model), where whisper.cpp itself would keep the last tokens of a longer one.
    QString promptWithinBudget(const QString& prompt) const;
    int promptTokenBudget() const;
    int tokenCount(const QString& text) const;

    static bool isWhisperNoiseToken(const QString& text);
    // Trims each segment, drops the empty and the noise ones, joins the rest with one space.
    static QString joinSegments(const QStringList& segments);

private:
    WhisperModel(QString path, whisper_context* context) : path_(std::move(path)), context_(context) {}

    QString path_;
    whisper_context* context_;
};
