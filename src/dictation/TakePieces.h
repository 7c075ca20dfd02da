#pragma once

#include "core/Error.h"
#include "engines/SerialAsyncQueue.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class HoldTake;
class SpeechScreen;
class TranscriptionEngine;
namespace platform {
class AudioCapture;
}

// A long hold heard in pieces while the user still speaks. whisper.cpp hears a recording in
// 30-second windows that cost the same however little they hold, so a 90 s take would cost three
// windows after the release. With an on-device Whisper engine the take is cut into pieces as it
// grows (at a pause, PieceCut), each written to a private temporary file and transcribed on the
// engine's queue at once, with the words of the piece before as its prompt; at the release only
// the rest is left to hear. The take's own file is still written whole (history, trying again):
// the pieces are read from it as it grows, so that together they hold each of its samples once.
// A take released before its first cut is heard whole, as before. Main thread only.
class TakePieces : public QObject {
    Q_OBJECT
public:
    // Follows `take` as it records from `capture` when `engine` is an on-device Whisper; nothing
    // for any other engine. The take must outlive this or reach transcribe() first.
    static std::unique_ptr<TakePieces> follow(HoldTake& take, platform::AudioCapture& capture, TranscriptionEngine* engine,
                                              const SpeechScreen& speech, QString language);
    // Drops everything: the pieces not yet heard are never heard, and their files go.
    ~TakePieces() override;

    // The words in the stopped take at `path`, through `speech`: with `pieces`, the words of the
    // pieces cut and of the rest, in order and a space between (the first failure of one, in the
    // engine's sentence, fails all; pieces with no speech add nothing); without, or when none
    // was cut or the engine is no longer the one they went to, the whole take heard at once.
    static QCoro::Task<Result<QString>> transcribe(std::unique_ptr<TakePieces> pieces, const SpeechScreen& speech,
                                                   TranscriptionEngine& engine, QString path, QString language);

    // Pieces cut so far.
    int piecesCut() const { return cut_; }

signals:
    // A look for a cut has ended (whether or not it cut).
    void lookEnded();

private:
    struct Piece {
        QString path;
        std::int64_t frames = 0;  // how long it is; 0: not yet
    };

    TakePieces(HoldTake& take, platform::AudioCapture& capture, TranscriptionEngine& engine, const SpeechScreen& speech,
               QString language);
    void look();
    QCoro::Task<void> cutWhileDue();
    // Stops following the take, which is about to go.
    void letGo();
    void hear(QString piecePath);
    static QCoro::Task<Result<QString>> hearInTurn(QPointer<TakePieces> self, QString piecePath, int number);
    QCoro::Task<Result<QString>> finish(QString takePath, QString language);

    HoldTake* take_;
    QString takePath_;
    platform::AudioCapture& capture_;
    TranscriptionEngine& engine_;
    const SpeechScreen& speech_;
    QString language_;
    std::optional<int> tap_;
    std::shared_ptr<std::atomic<std::int64_t>> delivered_;
    std::int64_t pieceStart_ = 0;  // frames of the take before the piece being recorded
    bool looking_ = false;
    bool failedToCut_ = false;
    int cut_ = 0;
    SerialAsyncQueue queue_;
    QStringList words_;  // of the pieces heard, in order
    std::optional<Error> failure_;
};
