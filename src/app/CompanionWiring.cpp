// The floating bot's side of the windows: its menu and clicks reach the hub, and the hub's
// requests, the listening state and the microphone level reach the bot.
#include "app/AppWindows.h"

#include "app/AppDelegate.h"
#include "bot/BotRig.h"
#include "bot/CompanionWindowController.h"
#include "core/Log.h"
#include "dictation/HoldFlow.h"
#include "listening/ListeningSession.h"
#include "platform/Desktop.h"
#include "platform/linux/IdleMemory.h"

#include <QCoreApplication>
#include <QTimer>

void AppWindows::createCompanion() {
    AppDelegate& hub = with_.hub;
    auto* companion = new CompanionWindowController(with_.desktop.windowStates.get(), this);
    companion_ = companion;
    using Bot = CompanionWindowController;
    connect(companion, &Bot::listenRequested, &hub, &AppDelegate::listen);
    connect(companion, &Bot::copyTranscriptRequested, &hub, [&hub] { hub.copyTranscriptNow(); });
    connect(companion, &Bot::transcriptRequested, &hub, [&hub] { hub.showPanel(true); });
    connect(companion, &Bot::historyRequested, &hub, &AppDelegate::showHistory);
    connect(companion, &Bot::settingsRequested, &hub, &AppDelegate::showSettings);
    connect(companion, &Bot::hideRequested, &hub, [&hub] { hub.setBotVisible(false); });
    connect(companion, &Bot::quitRequested, qApp, &QCoreApplication::quit);
    // The menu's first item reads "Stop listening" while the session records.
    if (ListeningSession* session = with_.session)
        connect(session, &ListeningSession::stateChanged, companion,
                [session, companion] { companion->setSessionRecording(session->isRecording()); });
    connect(&hub, &AppDelegate::botShowRequested, companion, &CompanionWindowController::show);
    connect(&hub, &AppDelegate::botHideRequested, companion, &CompanionWindowController::hide);
    connect(&hub, &AppDelegate::copyAcknowledged, companion, [companion] {
        companion->flashPress();
        companion->rig().playCopyAck();
    });
    connect(&hub, &AppDelegate::isAnythingListeningChanged, companion,
            [&hub, companion] { companion->setListening(hub.isAnythingListening()); });
    // The bot's mouth follows the microphone while the session listens or a hold records.
    if (ListeningSession* session = with_.session)
        connect(session, &ListeningSession::currentAudioLevelChanged, companion,
                [session, companion] { companion->setAudioLevel(session->currentAudioLevel()); });
    for (HoldFlow* flow : {with_.dictation, with_.rewrite})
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
