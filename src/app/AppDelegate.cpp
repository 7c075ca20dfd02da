/*
 * Turns shortcuts, launch steps and state changes of the flows into two things: the notice held by
 * the panel model, and signals that ask for windows. Launch prepares storage, keys and notices
 * before it starts the hotkeys. Notices arrive in two ways: queueNotice waits behind the one on
 * show, while listen, the hold errors and the transcription of a kept recording replace it at
 * once. Coroutines that use the hub after a wait hold a QPointer to it, since it may be gone when
 * they resume.
 */
#include "app/AppDelegate.h"

#include "services/APIKeys.h"
#include "app/TypingPermission.h"
#include "app/KeptRecordings.h"
#include "history/HistoryStore.h"
#include "app/HotkeyRegistry.h"
#include "services/SoundCues.h"
#include "services/SussoStorage.h"
#include "app/Updater.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "dictation/HoldFlow.h"
#include "engines/LargeOnDeviceWhisperEngine.h"
#include "engines/ModelRegistry.h"
#include "engines/SystemSpeechEngine.h"
#include "engines/TranscriptionEngineRegistry.h"
#include "services/KeyState.h"
#include "listening/ListeningSession.h"
#include "ui/panel/PanelModel.h"
#include "platform/Clipboard.h"
#include "platform/Desktop.h"

#include <QGuiApplication>
#include <QTimer>

// The collaborators are held by reference and the flows by plain pointer, so they must outlive the
// hub. A flow may be null and is tested before it is used.
AppDelegate::AppDelegate(Flows flows, Collaborators with, QObject* parent)
    : QObject(parent),
      flows_(std::move(flows)),
      with_(with),
      panelModel_(std::make_unique<PanelModel>(Settings::boolValue(QStringLiteral("panelCompact"), false))),
      keptRecordings_(std::make_unique<KeptRecordings>(with.history, with.selection, with.words, *with.desktop.clipboard)) {
    watchListeningState(flows_.transcriber);
    watchListeningState(flows_.dictation);
    watchListeningState(flows_.rewrite);
    // A notice dealt with makes room for the next one waiting.
    connect(panelModel_.get(), &PanelModel::noticeChanged, this, [this] {
        // If setting the next notice fires this signal again, a notice is then on show, so one
        // dismissal brings up one notice.
        if (!panelModel_->notice() && !queuedNotices_.isEmpty()) queueNotice(queuedNotices_.takeFirst());
    });
}

// Defined here because the header only forward-declares PanelModel and KeptRecordings, and
// unique_ptr needs the full types to delete them.
AppDelegate::~AppDelegate() = default;

// The two kinds of source each have their own stateChanged, so the cast decides which to connect.
// The hub's signal follows a flip of the combined answer, not every change of state.
void AppDelegate::watchListeningState(QObject* source) {
    if (!source) return;
    auto announce = [this] {
        const bool now = isAnythingListening();
        if (now == wasListening_) return;
        wasListening_ = now;
        emit isAnythingListeningChanged();
    };
    if (auto* session = qobject_cast<ListeningSession*>(source))
        connect(session, &ListeningSession::stateChanged, this, announce);
    else if (auto* flow = qobject_cast<HoldFlow*>(source))
        connect(flow, &HoldFlow::stateChanged, this, announce);
}

void AppDelegate::applicationDidFinishLaunching() {
    // No main window, and closing a window never quits.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->setQuitOnLastWindowClosed(false);
    // Lock down the data folder; take stock of the recordings earlier runs kept or left
    // unfinished (before anything records: it is a listing of a small private folder), and
    // warm the key cache off the main thread.
    SussoStorage::secureDataDirectories();
    keptRecordings_->takeStock();
    with_.apiKeys.warmInBackground();
    if (SystemSpeechEngine* speech = with_.engines.systemSpeech()) speech->refreshAvailability();
    with_.typing.refresh();
    with_.models.verifyIfDue();
    // The windows show whether each key is set.
    with_.keys.refresh();
    watchHistoryProblems();
    // After the history's problems, so those are shown first and the offer waits behind them.
    offerNextKeptRecording();
    restoreBotVisibility();
    openFirstRunIfNeeded();
    installHotkeys();
    watchHoldErrors();
    with_.engines.whisperLarge().prewarmAtLaunchIfDefault();
    qCDebug(appLog) << "launch finished; settings in" << Settings::filePath();
}

// Problems found before the connection exists would be lost as signals, so they are taken first
// and joined into one notice. Later ones arrive one at a time.
void AppDelegate::watchHistoryProblems() {
    HistoryStore& history = with_.history;
    if (const QStringList problems = history.takeProblems(); !problems.isEmpty())
        queueNotice(PanelNotice{problems.join(u' '), std::nullopt, {}});
    connect(&history, &HistoryStore::problemFound, this,
            [this](const QString& sentence) { queueNotice(PanelNotice{sentence, std::nullopt, {}}); });
}

// With A on show, queueing A, B and B again leaves a single B waiting. A waiting notice comes
// through here again when its turn comes, and only then opens the panel, without focus so that
// typing elsewhere goes on.
void AppDelegate::queueNotice(const PanelNotice& notice) {
    if (panelModel_->notice()) {
        if (panelModel_->notice() != notice && !queuedNotices_.contains(notice)) queuedNotices_ << notice;
        return;
    }
    panelModel_->setNotice(notice);
    showPanel(false);
}

void AppDelegate::offerNextKeptRecording() {
    if (std::optional<PanelNotice> offer = keptRecordings_->nextOffer()) queueNotice(*offer);
}

// The path is taken by value because the coroutine outlives the caller's string. The progress
// notice replaces whatever is on show, and the outcome replaces it in turn.
QCoro::Task<void> AppDelegate::transcribeKeptRecording(QString path) {
    QPointer<AppDelegate> self(this);
    panelModel_->setNotice(PanelNotice{tr("Transcribing the kept recording…"), std::nullopt, {}});
    auto transcribing = keptRecordings_->transcribe(path);
    const PanelNotice outcome = co_await std::move(transcribing);
    if (!self) co_return;
    panelModel_->setNotice(outcome);
    showPanel(false);
    // An outcome with an action still wants an answer from the user, so the next offer is held
    // back. Without one, the offer queues behind the outcome.
    if (!outcome.action) offerNextKeptRecording();
}

void AppDelegate::discardKeptRecording(const QString& path) {
    keptRecordings_->discard(path);
    offerNextKeptRecording();
}

// No stored choice counts as visible. As botVisible_ starts out true, that case emits no change
// signal, yet the show request still goes out. A stored false emits the change and no request.
void AppDelegate::restoreBotVisibility() {
    const std::optional<bool> stored = Settings::optionalBool(QStringLiteral("showCompanion"));
    const bool visible = stored.value_or(true);
    if (visible != botVisible_) {
        botVisible_ = visible;
        emit botVisibleChanged();
    }
    if (botVisible_) emit botShowRequested();
}

void AppDelegate::openFirstRunIfNeeded() {
    if (Settings::boolValue(QStringLiteral("firstRunDone"), false)) return;
    // Set before the signal, so a receiver that asks firstRunOpen() already gets true.
    firstRunOpen_ = true;
    emit firstRunRequested();
}

void AppDelegate::firstRunFinished() { firstRunOpen_ = false; }

void AppDelegate::applicationWillTerminate() {
    // What a session still listening has heard is kept, and a save still in its quiet time
    // reaches the disk before the process ends.
    if (flows_.transcriber) flows_.transcriber->saveUnfinished();
    // Last, because saving the session may hand the history new text that this flush has to carry
    // to disk.
    with_.history.flushSync();
}

bool AppDelegate::isTranscriberRecording() const {
    return flows_.transcriber && flows_.transcriber->isRecording();
}

bool AppDelegate::isAnythingListening() const {
    return isTranscriberRecording() || (flows_.dictation && flows_.dictation->isRecording()) ||
           (flows_.rewrite && flows_.rewrite->isRecording());
}

// One call starts or stops the session. The signal goes out first, even for a press that is then
// ignored. Stopping returns before showPanel, so the panel is raised by a start or by the notice
// that nothing can hear.
void AppDelegate::listen() {
    emit listenRequested();
    if (startingToListen_) return;  // the start cue is sounding; the session follows it
    if (isTranscriberRecording()) {
        qCDebug(appLog) << "listen: stopping the session";
        flows_.transcriber->toggle();
        // The recording has stopped: the cue is not in it.
        if (flows_.cues) flows_.cues->play(SoundCues::Cue::stop);
        return;
    }
    const bool ready = flows_.engines && flows_.engines->anythingReady();
    if (ready && flows_.transcriber) {
        // The task runs up to its first wait before control returns here, so startingToListen_ is
        // already set when a second press can arrive. With no audible cue, the session has been
        // toggled by then.
        startListening();
    } else {
        qCDebug(appLog) << "listen: nothing can hear yet";
        panelModel_->setNotice(PanelNotice{HoldFlow::nothingCanHearText(), PanelNotice::Action::openSettings, {}});
    }
    showPanel(true);
}

namespace {
// How long a cue's sound takes from the speakers back into the microphone's stream.
constexpr std::chrono::milliseconds cueEcho{120};
}  // namespace

// Listening starts once the start cue has left the speakers and its echo has died down, so that
// the cue is never in the recording; a listening session, unlike a hold, loses nothing by
// starting a moment later.
QCoro::Task<void> AppDelegate::startListening() {
    QPointer<AppDelegate> self(this);
    if (flows_.cues && flows_.cues->audible()) {
        // Stays set through the cue and the 120 ms after it, so a second press in that time does
        // not start another wait.
        startingToListen_ = true;
        auto playing = flows_.cues->play(SoundCues::Cue::start);
        co_await std::move(playing);
        if (!self) co_return;
        auto echo = Clock::shared().sleep(cueEcho);
        co_await std::move(echo);
        if (!self) co_return;
        startingToListen_ = false;
    }
    // Looked at again because a session may have started during the wait, and toggling would then
    // stop it.
    if (!flows_.transcriber || isTranscriberRecording()) co_return;
    qCDebug(appLog) << "listen: starting a session";
    flows_.transcriber->toggle();
}

// The choice is stored and the window asked even when the value is the same; only the change
// signal needs a real change.
void AppDelegate::setBotVisible(bool visible) {
    if (visible != botVisible_) {
        botVisible_ = visible;
        emit botVisibleChanged();
    }
    Settings::setValue(QStringLiteral("showCompanion"), visible);
    qCDebug(appLog) << (visible ? "showing the bot" : "hiding the bot");
    if (visible)
        emit botShowRequested();
    else
        emit botHideRequested();
}

// Hub and session are both checked again after the flush, and the text is read only then. Text
// that trims to nothing leaves the clipboard as it was and gets no acknowledgement.
QCoro::Task<void> AppDelegate::copyTranscriptNow() {
    QPointer<AppDelegate> self(this);
    QPointer<ListeningSession> session(flows_.transcriber);
    if (!session) co_return;
    co_await session->flushNow();
    if (!self || !session) co_return;
    const QString text = session->copyableText().trimmed();
    if (text.isEmpty()) co_return;
    platform::Clipboard& clipboard = *with_.desktop.clipboard;
    clipboard.setString(text);  // replaces every format the clipboard held
    acknowledgeCopy();
}

void AppDelegate::acknowledgeCopy() { emit copyAcknowledged(); }

// Handlers are registered before start(). The listen and panel keys act on key down alone, while a
// hold begins on down and ends on up. Each handler holds a QPointer, so a key that arrives after
// its target is destroyed does nothing.
void AppDelegate::installHotkeys() {
    HotkeyRegistry& hotkeys = with_.hotkeys;
    QPointer<AppDelegate> self(this);
    hotkeys.onKeyDown(HotkeyRegistry::toggleListen, [self] {
        if (self) self->listen();
    });
    hotkeys.onKeyDown(HotkeyRegistry::showPanel, [self] {
        if (self) self->togglePanel();
    });
    const QPointer<HoldFlow> dictation(flows_.dictation);
    hotkeys.onKeyDown(HotkeyRegistry::pasteDictate, [dictation] {
        if (dictation) dictation->begin();
    });
    hotkeys.onKeyUp(HotkeyRegistry::pasteDictate, [dictation] {
        if (dictation) dictation->end();
    });
    const QPointer<HoldFlow> rewrite(flows_.rewrite);
    hotkeys.onKeyDown(HotkeyRegistry::rewriteSelection, [rewrite] {
        if (rewrite) rewrite->begin();
    });
    hotkeys.onKeyUp(HotkeyRegistry::rewriteSelection, [rewrite] {
        if (rewrite) rewrite->end();
    });
    hotkeys.start();
}

void AppDelegate::watchHoldErrors() {
    // Dropping the old connections first lets this be called again without connecting a flow
    // twice.
    for (const auto& connection : std::as_const(holdWatch_)) disconnect(connection);
    holdWatch_.clear();
    // One look per change: the first change of either flow disarms the watch, looks at both
    // states on the next turn of the event loop, then arms it again.
    auto fired = [this] {
        for (const auto& connection : std::as_const(holdWatch_)) disconnect(connection);
        holdWatch_.clear();
        // Several changes in one turn give one look, which reads the states as they then stand, so
        // changes made while disarmed still count. With the hub as context, the timer is dropped
        // if the hub is destroyed first.
        QTimer::singleShot(0, this, [this] {
            surfaceHoldErrors();
            watchHoldErrors();
        });
    };
    for (HoldFlow* flow : {flows_.dictation, flows_.rewrite})
        if (flow) holdWatch_ << connect(flow, &HoldFlow::stateChanged, this, fired);
}

void AppDelegate::surfaceHoldErrors() {
    auto look = [this](HoldFlow* flow, std::optional<QString>& lastShown) {
        if (!flow) return;
        const std::optional<QString> message = flow->errorMessage();
        if (message && lastShown != message) {
            // A take no engine could hear is kept: the notice offers to send it again.
            if (const QString kept = flow->keptRecording(); !kept.isEmpty()) {
                // The path travels in the notice, so trying again knows which recording to send.
                panelModel_->setNotice(PanelNotice{*message + u' ' + tr("Your recording is kept."),
                                                   PanelNotice::Action::tryAgain, kept});
                showPanel(false);
            } else {
                showHoldError(*message, flow->errorCode());
            }
        }
        // Stored even when there is no error, so a failure that returns is shown again: "A", none,
        // "A" shows two notices, while "A", "A" shows one.
        lastShown = message;
    };
    look(flows_.dictation, lastDictateError_);
    look(flows_.rewrite, lastRewriteError_);
}

// A missing key and a lack of engines both lead to Settings, and refused typing leads to its help.
// Any other code gives a notice with text alone.
void AppDelegate::showHoldError(const QString& message, HoldFlow::ErrorCode code) {
    std::optional<PanelNotice::Action> action;
    switch (code) {
    case HoldFlow::ErrorCode::typingNotAllowed: action = PanelNotice::Action::showTypingHelp; break;
    case HoldFlow::ErrorCode::nothingCanHear:
    case HoldFlow::ErrorCode::needsKey: action = PanelNotice::Action::openSettings; break;
    default: break;
    }
    panelModel_->setNotice(PanelNotice{message, action, {}});
    showPanel(false);
}

void AppDelegate::showPanel(bool takeFocus) {
    qCDebug(appLog) << "showing the transcript panel" << (takeFocus ? "with focus" : "without focus");
    emit panelRequested(takeFocus);
}

void AppDelegate::togglePanel() { emit panelToggleRequested(); }
void AppDelegate::showHistory() { emit historyRequested(); }
void AppDelegate::showSettings() { emit settingsRequested(); }
