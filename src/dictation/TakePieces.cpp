#include "dictation/TakePieces.h"

#include "core/BlockingPool.h"
#include "core/Log.h"
#include "dictation/HoldTake.h"
#include "dictation/PieceCut.h"
#include "engines/SpeechScreen.h"
#include "engines/TranscriptionEngine.h"
#include "platform/AudioCapture.h"
#include "platform/WavFileWriter.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The samples are looked at every quarter of a second once a piece may end.
constexpr std::int64_t lookEvery = platform::AudioCapture::sampleRate / 4;

// What finish() answers when the take is to be heard whole after all.
Error hearWhole() { return Error{QStringLiteral("Susso.TakePieces"), 1, QString()}; }

bool isOnDeviceWhisper(const TranscriptionEngine& engine) {
    return engine.id() == TranscriptionEngineKind::whisperLocal || engine.id() == TranscriptionEngineKind::whisperLarge;
}

// A private temporary WAV file holding `samples`; empty when it could not be written.
QString writePiece(const std::vector<std::int16_t>& samples) {
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("susso-piece-XXXXXX.wav")));
    file.setAutoRemove(false);
    if (!file.open()) return {};
    const QString path = file.fileName();
    file.close();
    platform::WavFileWriter writer;
    const bool written = writer.open(path, platform::AudioCapture::sampleRate) && writer.append(samples.data(), samples.size());
    writer.finish();
    if (written) return path;
    QFile::remove(path);
    return {};
}

struct Cut {
    bool failed = false;
    QString path;             // the piece's file, when one was cut
    std::int64_t frames = 0;  // and its length
};

// The next piece of the take at `takePath`, which holds `frames` so far, from `pieceStart` on:
// cut and written when it is due. Its first `cueFrames` of the take are turned to silence, as
// the take's own file will be. Blocking.
Cut cutPiece(const QString& takePath, std::int64_t pieceStart, std::int64_t frames, std::int64_t cueFrames) {
    const std::int64_t length = std::min<std::int64_t>(frames - pieceStart, PieceCut::latest);
    const std::int64_t tailStart = PieceCut::context;
    const auto tail = platform::WavFileWriter::readFrames(takePath, pieceStart + tailStart, length - tailStart);
    if (!tail) return {true};
    const std::optional<std::size_t> end = PieceCut::cut(*tail, std::size_t(tailStart));
    if (!end) return {};
    auto samples = platform::WavFileWriter::readFrames(takePath, pieceStart, std::int64_t(*end));
    if (!samples || samples->size() != *end) return {true};
    const std::int64_t cue = std::clamp<std::int64_t>(cueFrames - pieceStart, 0, std::int64_t(samples->size()));
    std::fill_n(samples->begin(), cue, std::int16_t(0));
    const QString path = writePiece(*samples);
    if (path.isEmpty()) return {true};
    return {false, path, std::int64_t(*end)};
}

// The rest of the stopped take from `pieceStart` on, in a file of its own; empty when it could
// not be written.
QString restOf(const QString& takePath, std::int64_t pieceStart) {
    const auto samples = platform::WavFileWriter::readFrames(takePath, pieceStart, std::numeric_limits<std::int64_t>::max());
    return samples ? writePiece(*samples) : QString();
}

}  // namespace

std::unique_ptr<TakePieces> TakePieces::follow(HoldTake& take, platform::AudioCapture& capture, TranscriptionEngine* engine,
                                               const SpeechScreen& speech, QString language) {
    if (!engine || !isOnDeviceWhisper(*engine)) return nullptr;
    std::unique_ptr<TakePieces> pieces(new TakePieces(take, capture, *engine, speech, std::move(language)));
    // Every quarter of a second of samples, the main thread looks whether a piece is due.
    auto delivered = pieces->delivered_;
    auto tapped = capture.addTap(
        [delivered, target = pieces.get()](const float*, std::size_t count) {
            const std::int64_t before = delivered->fetch_add(std::int64_t(count));
            if ((before + std::int64_t(count)) / lookEvery != before / lookEvery)
                QMetaObject::invokeMethod(target, &TakePieces::look, Qt::QueuedConnection);
        },
        pieces.get());
    // Without a tap the take is heard whole.
    if (!tapped) return nullptr;
    pieces->tap_ = *tapped;
    return pieces;
}

TakePieces::TakePieces(HoldTake& take, platform::AudioCapture& capture, TranscriptionEngine& engine, const SpeechScreen& speech,
                       QString language)
    : take_(&take),
      takePath_(take.path()),
      capture_(capture),
      engine_(engine),
      speech_(speech),
      language_(std::move(language)),
      delivered_(std::make_shared<std::atomic<std::int64_t>>(0)) {}

TakePieces::~TakePieces() { letGo(); }

void TakePieces::letGo() {
    take_ = nullptr;
    if (tap_) capture_.removeTap(*std::exchange(tap_, std::nullopt));
}

void TakePieces::look() {
    if (!take_ || looking_ || failedToCut_) return;
    cutWhileDue();
}

QCoro::Task<void> TakePieces::cutWhileDue() {
    QPointer<TakePieces> self(this);
    looking_ = true;
    while (take_) {
        const std::int64_t frames = std::llround(take_->recorder().currentTime() * platform::AudioCapture::sampleRate);
        if (frames - pieceStart_ <= std::int64_t(PieceCut::earliest)) break;
        QFuture<Cut> cutting = QtConcurrent::run(&blockingPool(), [path = takePath_, start = pieceStart_, frames,
                                                                    cue = take_->cueFrames()] { return cutPiece(path, start, frames, cue); });
        const Cut cut = co_await cutting;
        if (!self) {
            if (!cut.path.isEmpty()) QFile::remove(cut.path);
            co_return;
        }
        if (cut.failed) {
            // The rest is heard at the release, however long.
            qCWarning(appLog) << "pieces: a piece of the take could not be written";
            failedToCut_ = true;
            break;
        }
        if (cut.path.isEmpty()) break;
        pieceStart_ += cut.frames;
        qCDebug(appLog) << "pieces: piece" << cut_ + 1 << "cut," << cut.frames << "samples";
        hear(cut.path);
    }
    looking_ = false;
    emit lookEnded();
}

void TakePieces::hear(QString piecePath) {
    const int number = ++cut_;
    queue_.run([self = QPointer<TakePieces>(this), piecePath, number] { return hearInTurn(self, piecePath, number); });
}

QCoro::Task<Result<QString>> TakePieces::hearInTurn(QPointer<TakePieces> self, QString piecePath, int number) {
    struct RemoveFile {
        QString path;
        ~RemoveFile() { QFile::remove(path); }
    } removeWhenDone{piecePath};
    const Error dropped{QStringLiteral("Susso.TakePieces"), 2, QString()};
    // Gone (the hold was cancelled), or a piece before failed: nothing more is heard.
    if (!self || self->failure_) co_return std::unexpected(dropped);
    QElapsedTimer timer;
    timer.start();
    TranscriptionEngine& engine = self->engine_;
    auto hearing = self->speech_.transcribe(engine, piecePath, self->language_, self->words_.join(u' '));
    Result<QString> heard = co_await std::move(hearing);
    if (!self) co_return std::unexpected(dropped);
    qCDebug(appLog).noquote() << QStringLiteral("pieces: piece %1 heard in %2 ms").arg(number).arg(timer.elapsed());
    if (heard && !heard->trimmed().isEmpty()) self->words_.append(heard->trimmed());
    else if (!heard && !SpeechScreen::isNothingHeard(heard.error())) self->failure_ = heard.error();
    co_return heard;
}

QCoro::Task<Result<QString>> TakePieces::transcribe(std::unique_ptr<TakePieces> pieces, const SpeechScreen& speech,
                                                    TranscriptionEngine& engine, QString path, QString language) {
    // The take goes once this is under way; what is already cut stays.
    if (pieces) pieces->letGo();
    if (pieces && &pieces->engine_ == &engine && (pieces->cut_ > 0 || pieces->looking_)) {
        auto finishing = pieces->finish(path, language);
        Result<QString> words = co_await std::move(finishing);
        if (words || words.error() != hearWhole()) co_return words;
    }
    pieces.reset();  // what is still queued of them is dropped
    auto hearing = speech.transcribe(engine, path, language);
    Result<QString> heard = co_await std::move(hearing);
    co_return heard;
}

QCoro::Task<Result<QString>> TakePieces::finish(QString takePath, QString language) {
    if (looking_) {
        auto looked = qCoro(this, &TakePieces::lookEnded);
        co_await std::move(looked);
    }
    // Released before the first cut: the take is heard whole.
    if (cut_ == 0) co_return std::unexpected(hearWhole());
    language_ = language;
    QFuture<QString> writing = QtConcurrent::run(&blockingPool(), [takePath, start = pieceStart_] { return restOf(takePath, start); });
    const QString rest = co_await writing;
    // The rest could not be written apart: the take is heard whole after all.
    if (rest.isEmpty()) co_return std::unexpected(hearWhole());
    hear(rest);
    // The queue hears in order: the last job to end is the last piece.
    auto lastTurn = queue_.run([]() -> QCoro::Task<Result<QString>> { co_return QString(); });
    co_await std::move(lastTurn);
    if (failure_) co_return std::unexpected(*failure_);
    if (words_.isEmpty())
        co_return failure(QString::fromLatin1(SpeechScreen::errorDomain), SpeechScreen::nothingHeard, SpeechScreen::nothingHeardText);
    co_return words_.join(u' ');
}
