#pragma once

#include "core/Error.h"
#include "engines/SerialAsyncQueue.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

struct whisper_context;
struct whisper_full_params;

// Runs Whisper models through whisper.cpp. One loaded context is kept between requests and
// reused while the model file stays the same; requests run one at a time, in arrival order,
// and all the heavy work (loading, decoding, inference) happens on a worker thread.
class WhisperBridge {
public:
    static WhisperBridge& shared();

    // The text in an audio file; an empty string when it holds no speech.
    QCoro::Task<Result<QString>> transcribe(QString audioPath, QString modelPath, QString languageCode);
    // Forgets the cached context, so the model's memory goes once no inference uses it.
    void dropContext();
    // The path of the model whose context is cached, or empty.
    QString loadedModelPath() const;

    // The blocking steps, for the worker thread (and for benchmarks and tests).
    struct Context;
    Result<std::shared_ptr<Context>> acquireContext(const QString& modelPath);
    static Result<QString> infer(Context& context, const std::vector<float>& samples, const QString& languageCode);
    Result<QString> transcribeBlocking(const QString& audioPath, const QString& modelPath, const QString& languageCode);

    // A context of its own for the model file, checked first and not cached (the large engine
    // keeps its own). Blocking.
    static Result<std::shared_ptr<Context>> loadContext(const QString& modelPath);
    // Full inference with the given parameters; the joined, cleaned text of the segments.
    static Result<QString> runFull(Context& context, const whisper_full_params& params, const std::vector<float>& samples);

    static bool isWhisperNoiseToken(const QString& text);
    // Trims each segment, drops the empty and the noise ones, joins the rest with one space.
    static QString joinSegments(const QStringList& segments);

private:
    WhisperBridge();
    mutable std::mutex contextLock_;
    std::shared_ptr<Context> loadedContext_;
    SerialAsyncQueue inferenceSerializer_;
};
