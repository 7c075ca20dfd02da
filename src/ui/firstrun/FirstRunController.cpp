/*
 * Walks the user through the first-run steps: step 0 is about the microphone, step 1 about
 * permission to type, and step 2 stores the picked engine. A loop started in the constructor
 * rechecks both permissions until the run is finished, and the setters pass changes on as signals.
 * The typing try runs beside this: tryInsert() starts it, noteTryText() reports success and
 * giveUpOnTry() ends it when nothing arrived. done() asks for the engine's model where needed and
 * then calls finish(), which records that the first run is over.
 */
#include "ui/firstrun/FirstRunController.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "engines/TranscriptionSettings.h"
#include "ui/picker/EnginePickerModel.h"
#include "ui/picker/EngineSources.h"

#include <QPointer>
#include <algorithm>

namespace {

const QString doneKey = QStringLiteral("firstRunDone");
constexpr std::chrono::milliseconds pollInterval{1000};

}  // namespace

FirstRunController::FirstRunController(EngineSources& sources, Checks checks, Texts texts, int startStep, QObject* parent)
    : QObject(parent),
      sources_(sources),
      checks_(std::move(checks)),
      texts_(std::move(texts)),
      step_(std::clamp(startStep, 0, stepCount - 1)) {
    // The recommended engine is picked to start with; deleting models is for the settings window.
    picker_ = new EnginePickerModel(sources_, false, sources_.recommended(), this);
    // A selection made before the engine step has been shown is not stored: until then the stored
    // engine stays as it was.
    connect(picker_, &EnginePickerModel::selectionChanged, this, [this] {
        if (engineStepShown_) storeEngine();
    });
    if (checks_.typingAllowed) typingAllowed_ = checks_.typingAllowed();
    // A start directly on the engine step does not go through setStep(), so the storing happens
    // here too.
    if (step_ == 2) {
        engineStepShown_ = true;
        storeEngine();
    }
    // Runs its first round right away, up to the first wait, so it comes after the state it reads
    // is set up.
    pollLoop();
}

FirstRunController::~FirstRunController() = default;

QString FirstRunController::stepText() const {
    return tr("Step %1 of %2").arg(step_ + 1).arg(stepCount);
}

QString FirstRunController::typingText() const {
    const QString& shortcut = texts_.dictateShortcut;
    return tr("Hold %1, speak, let go: your words land where the cursor is. That needs permission to type for you. "
                          "You can skip this and turn it on later.")
        .arg(shortcut.isEmpty() ? tr("Alt+Space") : shortcut);
}

QString FirstRunController::micStatusName() const {
    switch (micStatus_) {
    case MicStatus::unknown: return QStringLiteral("unknown");
    case MicStatus::allowed: return QStringLiteral("allowed");
    case MicStatus::denied: return QStringLiteral("denied");
    }
    return {};
}

QString FirstRunController::forwardTitle() const {
    if (step_ == 0) return tr("Next");
    if (step_ == 1) return typingAllowed_ ? tr("Next") : tr("Skip for now");
    return tr("Done");
}

bool FirstRunController::forwardEmphasised() const {
    if (step_ == 0) return micStatus_ == MicStatus::allowed;
    if (step_ == 1) return typingAllowed_;
    return true;
}

// There is no range check here: next() and back() keep the step between 0 and stepCount - 1. Once
// finished_ is set, the step no longer changes.
void FirstRunController::setStep(int step) {
    if (finished_ || step == step_) return;
    step_ = step;
    if (step_ == 2 && !engineStepShown_) {
        // The recommendation is stored as soon as the step shows, even if the user changes nothing.
        engineStepShown_ = true;
        storeEngine();
    }
    emit stepChanged();
    emit forwardChanged();
}

void FirstRunController::next() {
    if (step_ < stepCount - 1) setStep(step_ + 1);
}

void FirstRunController::back() {
    if (step_ > 0) setStep(step_ - 1);
}

void FirstRunController::done() {
    if (finished_) return;
    // Asked for before finish() emits finished(), so the request is made before a receiver of that
    // signal acts.
    startGettingReady(picker_->selectedKind());
    finish();
}

void FirstRunController::finish() {
    if (finished_) return;
    // Set before the signal goes out, so a receiver that calls finish() or done() again causes no
    // second finished(). pollLoop() also sees it at its next wake-up and stops.
    finished_ = true;
    Settings::setValue(doneKey, true);
    emit finished();
}

void FirstRunController::storeEngine() { TranscriptionSettings::setDefaultEngine(picker_->selectedKind()); }

void FirstRunController::startGettingReady(TranscriptionEngineKind kind) {
    if (!sources_.kinds().contains(kind)) return;
    const EngineFacts facts = sources_.facts(kind);
    switch (kind) {
    case TranscriptionEngineKind::scribe:
    case TranscriptionEngineKind::whisperCloud:
    case TranscriptionEngineKind::ownServer:
        return;  // their keys and addresses are added later in the settings window
    case TranscriptionEngineKind::whisperLarge:
    case TranscriptionEngineKind::whisperLocal:
        // A model with progress already has an installation under way and is not asked for twice.
        if (!facts.installed && !facts.progress) sources_.installModel(kind);
        return;
    case TranscriptionEngineKind::systemSpeech:
        // Both must hold: speech that is installed but lacks support for the locale still goes on
        // to installModel().
        if (facts.localeSupported && facts.installed) return;
        if (!facts.progress) sources_.installModel(kind);
        return;
    }
}

void FirstRunController::setMicStatus(MicStatus status) {
    // The polling brings the same answer again and again; returning early means QML hears of
    // changes alone.
    if (status == micStatus_) return;
    micStatus_ = status;
    emit micStatusChanged();
    emit forwardChanged();
}

void FirstRunController::setTypingAllowed(bool allowed) {
    if (allowed == typingAllowed_) return;
    typingAllowed_ = allowed;
    emit typingAllowedChanged();
    emit forwardChanged();
}

QCoro::Task<void> FirstRunController::checkMicrophone() {
    // One question to the sound server at a time; a slow answer is not asked again meanwhile.
    if (micCheckRunning_ || !checks_.microphoneAllowed) co_return;
    micCheckRunning_ = true;
    QPointer<FirstRunController> self(this);
    auto asking = checks_.microphoneAllowed();
    const bool allowed = co_await std::move(asking);
    // The controller may have been destroyed during the wait, so no member is touched before this
    // check.
    if (!self) co_return;
    micCheckRunning_ = false;
    setMicStatus(allowed ? MicStatus::allowed : MicStatus::denied);
}

void FirstRunController::pollOnce() {
    if (checks_.typingAllowed) setTypingAllowed(checks_.typingAllowed());
    // Not awaited: the check goes on by itself, and a slow answer does not hold up the next look
    // at the typing permission.
    checkMicrophone();
}

QCoro::Task<void> FirstRunController::pollLoop() {
    QPointer<FirstRunController> self(this);
    while (self && !self->finished_) {
        self->pollOnce();
        auto sleeping = Clock::shared().sleep(pollInterval);
        co_await std::move(sleeping);
    }
}

void FirstRunController::requestMicrophone() { checkMicrophone(); }

// --- the live try --------------------------------------------------------------------------

QString FirstRunController::routeText() const { return texts_.routeText; }

QString FirstRunController::trySample() const { return tr("Susso can type here."); }

void FirstRunController::setTry(const QString& state, const QString& message) {
    if (state == tryState_ && message == tryMessage_) return;
    tryState_ = state;
    tryMessage_ = message;
    if (state != u"trying") qCInfo(appLog).noquote() << "first-run: the try" << state << "-" << message;
    emit tryChanged();
}

void FirstRunController::tryInsert() {
    if (tryState_ == u"trying") return;
    // Each try gets its own number, so the timer of an earlier one can tell that it is out of
    // date.
    const quint64 job = ++tryJob_;
    if (!checks_.insertText || !checks_.insertText(trySample())) {
        setTry(QStringLiteral("failed"), typingAllowed_ ? tr("Susso couldn't start typing here.")
                                                        : tr("Susso may not type into other programs yet: "
                                                                         "allow it above, then try again."));
        return;
    }
    setTry(QStringLiteral("trying"), tr("Typing…"));
    giveUpOnTry(job);
}

void FirstRunController::noteTryText(const QString& text) {
    // The field may hold other text around the sample, so containing it is enough; once the try
    // has ended, edits change nothing.
    if (tryState_ == u"trying" && text.contains(trySample()))
        setTry(QStringLiteral("worked"), tr("It works: Susso typed into this field."));
}

QCoro::Task<void> FirstRunController::giveUpOnTry(quint64 job) {
    QPointer<FirstRunController> self(this);
    auto sleeping = Clock::shared().sleep(tryWait);
    co_await std::move(sleeping);
    // If try 1 worked and try 2 is running when the first timer wakes, job is 1 and tryJob_ is 2,
    // so try 2 keeps its full wait.
    if (!self || job != tryJob_ || tryState_ != u"trying") co_return;
    setTry(QStringLiteral("failed"), tr("Nothing arrived in the field. Check the permission above, "
                                                    "or see the help page for your desktop."));
}

// Opening the settings is left to whoever receives the signal.
void FirstRunController::openSoundSettings() { emit soundSettingsRequested(); }

void FirstRunController::openTypingSettings() { emit typingSettingsRequested(); }
