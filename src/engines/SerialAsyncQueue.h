#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>

// One job's place in a SerialAsyncQueue; announces when the job has ended.
class SerialQueueTurn : public QObject {
    Q_OBJECT
public:
    bool done = false;
    void finish() {
        done = true;
        emit finished();
    }
signals:
    void finished();
};

// Runs asynchronous jobs strictly one after another, in the order they arrive: each job starts
// once the one before it has ended, whatever its outcome. Main thread only.
class SerialAsyncQueue {
public:
    // Waits its turn, runs the job, and answers what the job answers.
    template <class Job>
    auto run(Job job) -> decltype(job()) {
        auto previous = std::exchange(previous_, std::make_shared<Turn>());
        auto mine = previous_;
        auto waiting = wait(previous);
        co_await std::move(waiting);
        struct Finish {
            std::shared_ptr<Turn> turn;
            ~Finish() { turn->finish(); }
        } finish{mine};
        auto running = job();
        co_return co_await std::move(running);
    }

    // The queue is idle: nothing runs and nothing waits.
    bool isIdle() const { return !previous_ || previous_->done; }

private:
    using Turn = SerialQueueTurn;

    static QCoro::Task<void> wait(std::shared_ptr<Turn> turn) {
        if (turn && !turn->done) {
            auto finishing = qCoro(turn.get(), &Turn::finished);
            co_await std::move(finishing);
        }
    }

    std::shared_ptr<Turn> previous_;
};
