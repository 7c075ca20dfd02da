/*
 * Runs transcriptions and warm-ups through one queue and decides when the shared model is loaded,
 * replaced, unloaded and loaded afresh. A request passes from transcribe() to runInTurn(), which
 * has ensureLoaded() find, join or start a load and then runs the model on a worker. When the run
 * ends, the counters are updated and the idle timers set. Timers aren't stopped but outdated: each
 * carries a generation number and does nothing if a newer one exists when it wakes.
 */
#include "engines/WhisperCore.h"

#include "core/Clock.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <numbers>
#include <QCoreApplication>

// A load in progress, shared by everyone who needs the model meanwhile.
struct WhisperCore::Load {
    QString path;
    WhisperModel::Acceptance accepts = nullptr;
    SerialQueueTurn turn;  // announces the end of the load
    Result<Model> result;
    // Only a mark: the worker still loads to the end, and runLoad() then throws the model away.
    bool cancelled = false;
};

namespace {

constexpr int cancelledCode = -5;
const QString errorDomain = QStringLiteral("Susso.WhisperBridge");

Error cancelled() { return Error{errorDomain, cancelledCode, QCoreApplication::translate("WhisperCore", "The model load was cancelled.")}; }

}  // namespace

WhisperCore::WhisperCore(QObject* parent) : QObject(parent) {}

// The code is needed too, because WhisperBridge's errors carry the same domain.
bool WhisperCore::isCancellation(const Error& error) { return error.domain == errorDomain && error.code == cancelledCode; }

QString WhisperCore::loadingModelPath() const { return load_ ? load_->path : QString(); }

std::vector<float> WhisperCore::warmUpSamples() {
    // 8000 samples at 16 kHz are half a second. Sample 1 is sin(0.0864) × 600 = 51.8, cut to 51,
    // then 51 / 32768 = 0.0016.
    std::vector<float> samples(8000);
    // 16-bit samples, as a recording holds them, read as floats the way the decoder reads them.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(qint16(std::trunc(std::sin(double(i) * 2.0 * std::numbers::pi * 220.0 / 16000.0) * 600.0))) / 32768.0f;
    return samples;
}

// Transcribing.

QCoro::Task<Result<QString>> WhisperCore::transcribe(QString modelPath, Policy policy, QString audioPath, WhisperDecoding decoding) {
    auto queued = queue_.run([this, modelPath, policy, audioPath, decoding] { return runInTurn(modelPath, policy, audioPath, decoding); });
    co_return co_await std::move(queued);
}

QCoro::Task<Result<QString>> WhisperCore::runInTurn(QString modelPath, Policy policy, QString audioPath, WhisperDecoding decoding) {
    // Becomes null if the core is destroyed during a wait, so it is checked below before members
    // are touched.
    QPointer<WhisperCore> self(this);
    // Raised before the load, so a timer that wakes meanwhile sees the core as busy.
    ++activeRuns_;
    ++reloadGeneration_;  // a pending reload waits for the end of the run
    // An outdated reload returns without clearing this flag; left set, it would make
    // scheduleReload() turn down later reloads.
    reloadPending_ = false;

    Result<QString> text;
    auto loading = ensureLoaded(modelPath, policy.accepts);
    auto loaded = co_await std::move(loading);
    if (!loaded) {
        text = std::unexpected(loaded.error());
    } else {
        // The worker holds its own reference to the model, so forget() or a change of model can't
        // free it in the middle of a run.
        QFuture<Result<QString>> running =
            QtConcurrent::run([model = loaded->model, audioPath, decoding] { return model->transcribeFile(audioPath, decoding); });
        text = co_await running;
    }
    if (!self) co_return text;
    --activeRuns_;
    // Failed runs count as well.
    ++runsSinceLoad_;
    scheduleUnload(policy);
    scheduleReload(policy);
    co_return text;
}

// Loading.

QCoro::Task<Result<WhisperCore::Loaded>> WhisperCore::ensureLoaded(QString modelPath, WhisperModel::Acceptance accepts) {
    if (model_ && model_->path() == modelPath) co_return Loaded{model_};
    // This reference keeps the Load, and the result read at the end, alive after load_ has been
    // cleared.
    std::shared_ptr<Load> load = load_;
    if (!load || load->path != modelPath) {
        if (load) load->cancelled = true;  // a pre-warm of another model gives way
        setModel(nullptr);                 // one model in memory: the other goes once its run ends
        load = std::make_shared<Load>();
        load->path = modelPath;
        load->accepts = accepts;
        // Set before the load starts, so that later callers find it and join, and runLoad() can
        // recognise it as the current one.
        setLoad(load);
        runLoad(load);
    }
    // finished is a signal: waiting for it after the load has ended would never return.
    if (!load->turn.done) {
        auto finishing = qCoro(&load->turn, &SerialQueueTurn::finished);
        co_await std::move(finishing);
    }
    if (!load->result) co_return std::unexpected(load->result.error());
    co_return Loaded{*load->result};
}

QCoro::Task<void> WhisperCore::runLoad(std::shared_ptr<Load> load) {
    QPointer<WhisperCore> self(this);
    QFuture<Result<Model>> loading = QtConcurrent::run([path = load->path, accepts = load->accepts] { return WhisperModel::load(path, accepts); });
    auto result = co_await loading;
    if (!self) co_return;
    // A void load leaves model_ alone, which may by now belong to a newer load.
    if (load->cancelled) {
        load->result = std::unexpected(cancelled());
    } else {
        load->result = result;
        if (result) {
            setModel(*result);
            runsSinceLoad_ = 0;
            ++completedLoads_;
        }
    }
    // A newer load may have taken the place of this one and must stay.
    if (load_ == load) setLoad(nullptr);
    // Comes last, since it wakes the waiters, who need the result and the members to be settled.
    load->turn.finish();
}

void WhisperCore::forget(const QString& modelPath) {
    if (model_ && model_->path() == modelPath) setModel(nullptr);
    if (load_ && load_->path == modelPath) {
        load_->cancelled = true;
        // Cleared at once, so the next request for this path starts a fresh load and doesn't join
        // the void one.
        setLoad(nullptr);
    }
}

// Pre-warming.

void WhisperCore::prewarm(QString modelPath, Policy policy) {
    if (loadedModelPath() == modelPath || loadingModelPath() == modelPath) return;
    prewarmJob(modelPath, policy);
}

QCoro::Task<void> WhisperCore::prewarmJob(QString modelPath, Policy policy) {
    QPointer<WhisperCore> self(this);
    auto loading = ensureLoaded(modelPath, policy.accepts);
    auto loaded = co_await std::move(loading);
    if (!self) co_return;
    // The load itself ran outside the queue; only the warm-up waits for its turn there.
    if (loaded && policy.warmUp) {
        auto warming = warmUp(loaded->model, *policy.warmUp);
        co_await std::move(warming);
        if (!self) co_return;
    } else if (!loaded && !isCancellation(loaded.error())) {
        emit preloadFailed(modelPath, loaded.error());
    }
    scheduleUnload(policy);
}

QCoro::Task<void> WhisperCore::warmUp(Model model, WhisperDecoding decoding) {
    auto queued = queue_.run([model, decoding]() -> QCoro::Task<Result<QString>> {
        QFuture<Result<QString>> running = QtConcurrent::run([model, decoding] { return model->transcribe(warmUpSamples(), decoding); });
        co_return co_await running;
    });
    co_await std::move(queued);  // the answer and any failure are of no interest
    emit warmedUp(model->path());
}

// Unloading and reloading.

void WhisperCore::scheduleUnload(const Policy& policy) {
    // Raised even when this policy has no limit, so the latest request decides: an engine that
    // keeps its model voids the timer of one that doesn't.
    const quint64 generation = ++unloadGeneration_;
    if (policy.unloadAfterIdle) unloadWhenIdle(generation, *policy.unloadAfterIdle);
}

QCoro::Task<void> WhisperCore::unloadWhenIdle(quint64 generation, std::chrono::seconds after) {
    QPointer<WhisperCore> self(this);
    auto sleeping = Clock::shared().sleep(after);
    co_await std::move(sleeping);
    if (!self || generation != unloadGeneration_) co_return;
    // A run outdates the timer only when it ends, so one that began during the sleep is caught
    // here. Its end sets a new timer.
    if (activeRuns_ == 0 && !load_) setModel(nullptr);
}

void WhisperCore::scheduleReload(const Policy& policy) {
    // With reloadAfterRuns at 3, runs 1 and 2 stop here and run 3 starts the wait. A fourth run
    // during the wait voids it and, at its end, starts it again.
    if (policy.reloadAfterRuns <= 0 || runsSinceLoad_ < policy.reloadAfterRuns || reloadPending_) return;
    reloadPending_ = true;
    reloadWhenIdle(++reloadGeneration_, policy);
}

QCoro::Task<void> WhisperCore::reloadWhenIdle(quint64 generation, Policy policy) {
    QPointer<WhisperCore> self(this);
    auto sleeping = Clock::shared().sleep(policy.reloadDelay);
    co_await std::move(sleeping);
    if (!self || generation != reloadGeneration_) co_return;
    reloadPending_ = false;
    if (activeRuns_ == 0 && !load_ && model_) {
        // Copied first, because the next line may destroy the model. The model has to go before
        // prewarm(), which does nothing for a path already loaded.
        const QString path = model_->path();
        setModel(nullptr);
        runsSinceLoad_ = 0;
        prewarm(path, policy);
    }
}

void WhisperCore::setModel(Model model) {
    if (model == model_) return;
    const QString was = loadedModelPath();
    model_ = std::move(model);
    // Signals a change of path, not of object, so a swap between two models of the same file is
    // silent.
    if (loadedModelPath() != was) emit loadedModelChanged();
}

void WhisperCore::setLoad(std::shared_ptr<Load> load) {
    if (load == load_) return;
    const QString was = loadingModelPath();
    load_ = std::move(load);
    // When a load of another file takes over, the change is signalled once, with no empty path in
    // between.
    if (loadingModelPath() != was) emit loadingModelChanged();
}
