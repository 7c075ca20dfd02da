// The hub's side of the floating bot: the companion window's actions call back here, and the
// hub's window actions reach the companion.
#include "app/AppDelegate.h"

#include "bot/BotRig.h"
#include "bot/CompanionWindowController.h"
#include "dictation/HoldFlow.h"
#include "listening/ListeningSession.h"
#include "platform/Desktop.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/linux/IdleMemory.h"

#include "core/Log.h"

void AppDelegate::createCompanion() {
    // A stand-in bot registered before launch (the hub's own tests) keeps its place.
    if (windows_.showBot) return;

    QPointer<AppDelegate> self(this);
    CompanionWindowController::Actions actions;
    actions.onListen = [self] {
        if (self) self->listen();
    };
    actions.onCopyTranscript = [self] {
        if (self) self->copyTranscriptNow();
    };
    actions.onShowTranscript = [self] {
        if (self) self->showPanel(true);
    };
    actions.onHistory = [self] {
        if (self) self->showHistory();
    };
    actions.onSettings = [self] {
        if (self) self->showSettings();
    };
    actions.onHide = [self] {
        if (self) self->setBotVisible(false);
    };
    actions.onQuit = [] { QCoreApplication::quit(); };
    actions.isTranscriberRecording = [self] { return self && self->isTranscriberRecording(); };

    QPointer<CompanionWindowController> companion =
        new CompanionWindowController(with_.desktop.windowStates.get(), std::move(actions), this);
    windows_.showBot = [companion] {
        if (companion) companion->show();
    };
    windows_.hideBot = [companion] {
        if (companion) companion->hide();
    };
    windows_.flashPress = [companion] {
        if (companion) companion->flashPress();
    };
    windows_.playCopyAck = [companion] {
        if (companion) companion->rig().playCopyAck();
    };
    windows_.botFrame = [companion]() -> std::optional<QRect> {
        return companion ? companion->frame() : std::nullopt;
    };
    connect(this, &AppDelegate::isAnythingListeningChanged, companion,
            [this, companion] { companion->setListening(isAnythingListening()); });
    // The bot's mouth follows the microphone while the session listens or a hold records.
    if (ListeningSession* session = flows_.transcriber)
        connect(session, &ListeningSession::currentAudioLevelChanged, companion,
                [session, companion] { companion->setAudioLevel(session->currentAudioLevel()); });
    for (HoldFlow* flow : {flows_.dictation, flows_.rewrite})
        if (flow)
            connect(flow, &HoldFlow::audioLevelChanged, companion,
                    [flow, companion] { companion->setAudioLevel(flow->audioLevel()); });
    // Loading the scene and compiling its shaders leave freed heap and the shader compiler's
    // pages behind; once the bot has drawn and settled they go back to the system.
    connect(companion, &CompanionWindowController::firstFrameDrawn, this, [] {
        QTimer::singleShot(2000, [] {
            const IdleMemory::Released released = IdleMemory::release();
            qCDebug(botLog) << "bot: shader compiler pages handed back:" << released.compilerKiB / 1024 << "MB";
        });
    }, Qt::SingleShotConnection);
}
