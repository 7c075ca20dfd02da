#pragma once

#include "engines/TranscriptionEngine.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCoroSignal>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

// An engine whose answers the test gives, one call at a time and in any order. Each call keeps
// the bytes of the file it was asked about, read when the call arrives.
class ScriptedEngine : public QObject, public TranscriptionEngine {
    Q_OBJECT
public:
    struct Call {
        QString path;
        QString language;
        QByteArray file;
        std::optional<Result<QString>> answer;
    };

    explicit ScriptedEngine(TranscriptionEngineKind kind = TranscriptionEngineKind::whisperLocal) : kind_(kind) {}

    bool isAvailable() const override { return available; }
    TranscriptionEngineKind id() const override { return kind_; }
    QCoro::Task<Result<QString>> transcribe(QString path, QString language) override {
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const qsizetype index = calls.size();
        calls.append(Call{path, language, bytes, std::nullopt});
        if (reply) calls[index].answer = reply(int(index));
        emit called();
        QPointer<ScriptedEngine> self(this);
        while (self && !calls[index].answer) co_await qCoro(this, &ScriptedEngine::answered);
        if (!self) co_return std::unexpected(Error{QStringLiteral("Test"), 1, QStringLiteral("The engine went away.")});
        co_return *calls[index].answer;
    }

    // Answers a call and lets the waiting caller run on until it waits for something else.
    void answer(int index, Result<QString> result) {
        calls[index].answer = std::move(result);
        emit answered();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    static Result<QString> failure(const QString& message) {
        return std::unexpected(Error{QStringLiteral("Test"), 1, message});
    }

    bool available = true;
    // When set, every call is answered at once with what it gives.
    std::function<Result<QString>(int index)> reply;
    QList<Call> calls;

signals:
    void called();
    void answered();

private:
    TranscriptionEngineKind kind_;
};
