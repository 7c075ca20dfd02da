#pragma once

#include "engines/TranscriptionEngine.h"

#include <QObject>
#include <chrono>
#include <QString>

class APIKeys;
struct ServerSettings;

// "Your server": the audio file goes to a server of the user's own that speaks OpenAI's
// transcription API (whisper.cpp's server, a GPU box on the network). It is ready once the
// server has answered a check; until then, or when it stops answering, `problem` says what
// is wrong in a sentence the engine row shows.
class OwnServerEngine : public QObject, public TranscriptionEngine {
    Q_OBJECT
public:
    enum class Status { notSet, checking, ready, problem };

    // Reads where the server is from `settings` and its key from `keys`; both must outlive this.
    // A transcription may take `floor` and twice the take's length on top (see timeoutFor).
    OwnServerEngine(const ServerSettings& settings, const APIKeys& keys,
                    std::chrono::milliseconds floor = std::chrono::seconds(30), QObject* parent = nullptr);

    bool isAvailable() const override { return status_ == Status::ready; }
    QCoro::Task<Result<QString>> transcribe(QString filePath, QString languageCode) override;
    TranscriptionEngineKind id() const override { return TranscriptionEngineKind::ownServer; }

    Status status() const { return status_; }
    // Why it is not ready, or empty.
    QString problem() const { return problem_; }
    // Asks the server again, as after its settings changed.
    void check();

    // How long a take may be in transcription: the floor, and twice the take's length on top,
    // so a long take on a slow server is not cut while a dead one is still noticed.
    std::chrono::milliseconds timeoutFor(qint64 wavBytes) const;

signals:
    void statusChanged();

private:
    QCoro::Task<void> runCheck(quint64 generation);
    void setStatus(Status status, const QString& problem = {});
    // What an error says about the server's state: no answer makes it not ready; an answer,
    // even a refusal of this one file, shows it is there.
    void learnFrom(const Error& error);

    const ServerSettings& settings_;
    const APIKeys& keys_;
    std::chrono::milliseconds floor_;
    Status status_ = Status::notSet;
    QString problem_;
    quint64 generation_ = 0;
};
