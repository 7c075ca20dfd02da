#pragma once

#include "core/Error.h"
#include "engines/SerialAsyncQueue.h"
#include "engines/WhisperModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// The one whisper.cpp core the on-device engines share. It keeps one model in memory at a time
// (whisper.cpp's context: the weights) and loads it on a worker when a transcription or a
// pre-warm needs it; whoever needs the model while it loads waits for that same load, and a
// model of another file takes its place. Every run of every engine, warm-ups included, goes
// through one queue, one at a time in arrival order, each with a whisper.cpp state of its own.
// How long a model stays is the policy of the engine asking, given as data with each request.
// Main thread only; loading and inference happen on worker threads.
class WhisperCore : public QObject {
    Q_OBJECT
public:
    struct Policy {
        // The model leaves memory after this long without a run; none: it stays.
        std::optional<std::chrono::seconds> unloadAfterIdle;
        // After this many runs since the load (0: never), it is loaded afresh once reloadDelay
        // passes without another run.
        int reloadAfterRuns = 0;
        std::chrono::seconds reloadDelay{0};
        // How a pre-warm then runs the fresh model once over warmUpSamples(); none: no warm-up.
        std::optional<WhisperDecoding> warmUp;
        // What the engine asks of the model file beyond being sound.
        WhisperModel::Acceptance accepts = nullptr;
    };

    explicit WhisperCore(QObject* parent = nullptr);

    // The text in an audio file (empty when it holds no speech), through the queue; loads the
    // model at modelPath first when it isn't the one in memory.
    QCoro::Task<Result<QString>> transcribe(QString modelPath, Policy policy, QString audioPath, WhisperDecoding decoding);
    // Loads the model in the background, then warms it up, unless it is loaded or loading.
    void prewarm(QString modelPath, Policy policy);
    // The file changed or went: the model leaves memory, and a load of it under way is void
    // (whoever waits for it is answered with a cancellation).
    void forget(const QString& modelPath);

    // The file of the model in memory, or empty; the file being loaded, or empty.
    QString loadedModelPath() const { return model_ ? model_->path() : QString(); }
    QString loadingModelPath() const;
    int activeRuns() const { return activeRuns_; }
    int runsSinceLoad() const { return runsSinceLoad_; }
    // Loads that ended with a model in memory since the core was made.
    int completedLoads() const { return completedLoads_; }

    // The answer of a load made void by forget() or by a load of another file.
    static bool isCancellation(const Error& error);
    // Half a second of a quiet 220 Hz tone at 16 kHz, what a warm-up transcribes.
    static std::vector<float> warmUpSamples();

signals:
    void loadedModelChanged();
    void loadingModelChanged();
    // A pre-warm's warm-up has run (or failed, which is ignored).
    void warmedUp(const QString& modelPath);
    // A load that no transcription waited for failed (a void one says nothing).
    void preloadFailed(const QString& modelPath, const Error& error);

private:
    using Model = std::shared_ptr<const WhisperModel>;
    struct Load;
    // The model as a coroutine answers it (a bare shared_ptr in an expected trips g++ 12).
    struct Loaded {
        Model model;
    };

    QCoro::Task<Result<QString>> runInTurn(QString modelPath, Policy policy, QString audioPath, WhisperDecoding decoding);
    QCoro::Task<Result<Loaded>> ensureLoaded(QString modelPath, WhisperModel::Acceptance accepts);
    QCoro::Task<void> runLoad(std::shared_ptr<Load> load);
    QCoro::Task<void> prewarmJob(QString modelPath, Policy policy);
    QCoro::Task<void> warmUp(Model model, WhisperDecoding decoding);
    void scheduleUnload(const Policy& policy);
    QCoro::Task<void> unloadWhenIdle(quint64 generation, std::chrono::seconds after);
    void scheduleReload(const Policy& policy);
    QCoro::Task<void> reloadWhenIdle(quint64 generation, Policy policy);
    void setModel(Model model);
    void setLoad(std::shared_ptr<Load> load);

    SerialAsyncQueue queue_;
    Model model_;
    std::shared_ptr<Load> load_;
    int activeRuns_ = 0;
    int runsSinceLoad_ = 0;
    int completedLoads_ = 0;
    quint64 unloadGeneration_ = 0;  // a new number voids the pending unload
    quint64 reloadGeneration_ = 0;  // likewise the pending reload
    bool reloadPending_ = false;
};
