#include "dictation/PasteDictation.h"

#include "dictation/HoldTake.h"
#include "dictation/TakePieces.h"
#include "services/SoundCues.h"
#include "dictation/PasteInjector.h"
#include "dictation/WordsWhileHeld.h"
#include "text/WordPipeline.h"
#include "engines/SpeechScreen.h"
#include "engines/TranscriptionSettings.h"
#include "history/HistoryStore.h"
#include "platform/Clipboard.h"
#include "platform/Desktop.h"
#include "services/SussoStorage.h"

#include "core/Log.h"

#include <QFile>
#include <QMetaEnum>
#include <QPointer>
#include <algorithm>

using namespace std::chrono_literals;

namespace {
// A hold this long or shorter is a tap: nothing is transcribed.
constexpr double shortestTake = 0.3;

// The words replace whatever the clipboard held, every format of it, for the user to paste.
QCoro::Task<void> leaveOnClipboard(std::shared_ptr<platform::Clipboard> clipboard, QString text) {
    if (!clipboard) co_return;
    auto clearing = clipboard->clear();
    co_await std::move(clearing);
    auto writing = clipboard->setString(text);
    co_await std::move(writing);
}

}  // namespace

PasteDictation::PasteDictation(const platform::Desktop& desktop, HoldFlowServices services, HistoryStore& history,
                               QObject* parent)
    : HoldFlow(parent),
      capture_(*desktop.capture),
      clipboard_(desktop.clipboard),
      services_(std::move(services)),
      history_(history),
      // A hold's level falls quicker than a session's: the key is up and the words are on their way.
      level_(LevelMeter::Fade{6, 0.6, 30}) {
    connect(&level_, &LevelMeter::levelChanged, this, &HoldFlow::audioLevelChanged);
}

PasteDictation::~PasteDictation() {
    if (take_) take_->discard();
}

void PasteDictation::setState(State state, const QString& errorText, ErrorCode code) {
    const bool failureMoved = setFailure(state == State::error ? std::optional(Failure{errorText, code}) : std::nullopt);
    if (state == state_ && !failureMoved) return;
    state_ = state;
    qCDebug(appLog).noquote() << "dictation:" << QMetaEnum::fromType<State>().valueToKey(int(state));
    emit stateChanged();
}

void PasteDictation::begin() {
    if (state_ == State::recording || state_ == State::transcribing || state_ == State::injecting) return;
    if (const std::optional<Failure> refused = refusal(services_)) return fail(refused->text, refused->code);
    const quint64 generation = ++beginGeneration_;
    endRequested_ = false;
    // A recording kept from an earlier failure stays on disk; it is offered again at the next start.
    keptRecording_.clear();
    startRecording(generation);
}

QCoro::Task<void> PasteDictation::startRecording(quint64 generation) {
    QPointer<PasteDictation> self(this);
    auto asking = services_.microphone.request();
    const bool granted = co_await std::move(asking);
    // Released while the question was open, or a newer press took over: nothing happened.
    if (!self || beginGeneration_ != generation || endRequested_) co_return;
    if (!granted) co_return fail(tr("Microphone permission denied"), ErrorCode::microphoneDenied);

    TranscriptionEngine* engine = services_.engines.resolve(TranscriptionContext::dictate);
    if (engine && engine->id() == TranscriptionEngineKind::whisperLarge) engine->prewarm();

    auto take = HoldTake::start(capture_, QStringLiteral("dictate"),
                                Error::make(errorDomain, -1, QStringLiteral("Recorder.start returned false")), true,
                                services_.cues);
    if (!take) co_return fail(tr("Could not start recorder: %1").arg(take.error().message), ErrorCode::recorderFailed);
    take_ = std::move(*take);
    pieces_ = TakePieces::follow(*take_, capture_, services_.engines.resolve(TranscriptionContext::dictate), services_.speech,
                                 TranscriptionSettings::language());
    if (engine) held_ = WordsWhileHeld::start(*engine, capture_, *take_, TranscriptionSettings::language());
    if (held_) connect(held_.get(), &WordsWhileHeld::heardSoFarChanged, this, &HoldFlow::heardSoFarChanged);
    setState(State::recording);
    startLevelMonitoring();
}

void PasteDictation::end() {
    qCDebug(appLog) << "dictation: key up";
    endRequested_ = true;
    if (state_ != State::recording) return;
    const double duration = take_ ? take_->elapsed() : 0;
    std::unique_ptr<HoldTake> take = std::move(take_);
    std::unique_ptr<WordsWhileHeld> held = std::move(held_);
    level_.stop();
    if (take) take->stop();
    if (held && take) held->stop(*take);
    emit heardSoFarChanged();
    // After the take has stopped: the stop cue is never in it.
    if (services_.cues) services_.cues->play(SoundCues::Cue::stop);
    if (take && duration > shortestTake) {
        setState(State::transcribing);
        transcribeTake(take->path(), duration, std::move(pieces_), std::move(held));
        return;
    }
    pieces_.reset();
    if (take) take->discard();
    setState(State::idle);
}

void PasteDictation::cancel() {
    endRequested_ = true;
    if (state_ != State::recording) return;
    qCDebug(appLog) << "dictation: cancelled";
    std::unique_ptr<HoldTake> take = std::move(take_);
    held_.reset();
    emit heardSoFarChanged();
    level_.stop();
    pieces_.reset();
    if (take) take->discard();
    setState(State::idle);
}

QString PasteDictation::heardSoFar() const { return held_ ? held_->heardSoFar() : QString(); }

QCoro::Task<void> PasteDictation::transcribeTake(QString path, double duration, std::unique_ptr<TakePieces> pieces,
                                                 std::unique_ptr<WordsWhileHeld> held) {
    QPointer<PasteDictation> self(this);
    struct RemoveFile {
        QString path;
        ~RemoveFile() {
            if (!path.isEmpty()) QFile::remove(path);
        }
    } removeWhenDone{path};
    // A take no engine could hear is kept for the user to try again, never deleted unheard.
    auto keepAndFail = [this, &removeWhenDone](const QString& message, ErrorCode code) {
        keptRecording_ = SussoStorage::keepFailedRecording(removeWhenDone.path);
        removeWhenDone.path.clear();
        fail(message, code);
    };

    // Settings, keys and models may have changed since the press.
    TranscriptionEngine* engine = services_.engines.resolve(TranscriptionContext::dictate);
    if (!engine) co_return keepAndFail(nothingCanHearText(), ErrorCode::nothingCanHear);
    // A long take with an on-device Whisper is heard in pieces; System speech hears it while held.
    auto transcribing = pieces ? TakePieces::transcribe(std::move(pieces), services_.speech, *engine, path, TranscriptionSettings::language())
                               : WordsWhileHeld::words(std::move(held), services_.speech, *engine, path, TranscriptionSettings::language());
    const Result<QString> raw = co_await std::move(transcribing);
    if (!self) co_return;
    // A take with no speech in it has nothing to keep.
    if (!raw && SpeechScreen::isNothingHeard(raw.error())) co_return fail(raw.error().message, ErrorCode::nothingHeard);
    qCDebug(appLog) << "dictation: engine answered";
    if (!raw) co_return keepAndFail(raw.error().message, codeOf(raw.error(), ErrorCode::engineFailed));

    // The program the words go to may have formatting of its own.
    auto asking = services_.injector.focusedRule();
    const std::optional<AppRule> rule = co_await std::move(asking);
    if (!self) co_return;
    auto shaping = services_.words.process(*raw, engine->id(), rule ? rule->formatting : std::nullopt);
    const QString tidied = co_await std::move(shaping);
    if (!self) co_return;
    qCDebug(appLog) << "dictation: tidied";
    const QString text = tidied.trimmed();
    if (text.isEmpty()) co_return setState(State::idle);

    history_.add(HistoryEntry::make(text, duration, 1, HistoryEntry::Source::dictate,
                                                  EngineKind::identifier(engine->id())));
    setState(State::injecting);
    if (!services_.injector.inject(text, std::nullopt, PasteInjector::Ending::byRule)) {
        // No typing allowed: the words wait on the clipboard for the user to paste.
        leaveOnClipboard(clipboard_, text);
    }
    setState(State::idle);
}

void PasteDictation::startLevelMonitoring() {
    level_.start([this]() -> std::optional<float> {
        if (!take_ || !take_->recorder().isRecording()) return std::nullopt;
        take_->recorder().updateMeters();
        return take_->recorder().averagePower();
    });
}
