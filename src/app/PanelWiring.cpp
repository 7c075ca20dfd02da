// The transcript panel's side of the windows: what the panel announces reaches the hub, and
// the hub's requests open it beside the bot.
#include "app/AppDelegate.h"
#include "app/AppWindows.h"
#include "app/HotkeyRegistry.h"
#include "app/TypingPermission.h"
#include "bot/CompanionWindowController.h"
#include "platform/Desktop.h"
#include "ui/panel/TranscriptPanelController.h"

// Signals go straight to the hub or the typing permission, with the panel as sender, so Qt drops
// these connections when either end is destroyed. The listen shortcut flows the other way, from
// the registry into the panel.
void connectPanelToHub(TranscriptPanelController& panel, AppDelegate& hub, HotkeyRegistry& hotkeys,
                       TypingPermission& typing) {
    using Panel = TranscriptPanelController;
    QObject::connect(&panel, &Panel::listenRequested, &hub, &AppDelegate::listen);
    QObject::connect(&panel, &Panel::historyRequested, &hub, &AppDelegate::showHistory);
    QObject::connect(&panel, &Panel::settingsRequested, &hub, &AppDelegate::showSettings);
    QObject::connect(&panel, &Panel::typingHelpRequested, &typing, &TypingPermission::showHowToAllow);
    QObject::connect(&panel, &Panel::copied, &hub, &AppDelegate::acknowledgeCopy);
    QObject::connect(&panel, &Panel::transcribeRecordingRequested, &hub,
                     [&hub](const QString& path) { hub.transcribeKeptRecording(path); });
    QObject::connect(&panel, &Panel::discardRecordingRequested, &hub, &AppDelegate::discardKeptRecording);
    auto followShortcut = [&panel, &hotkeys] {
        panel.setListenShortcut(hotkeys.shortcutText(HotkeyRegistry::toggleListen));
    };
    // The signal reports later changes only, so the present shortcut is set once by hand. The
    // handler ignores which name changed and reads toggleListen again each time.
    followShortcut();
    QObject::connect(&hotkeys, &HotkeyRegistry::shortcutChanged, &panel, followShortcut);
}

void AppWindows::createPanel() {
    AppDelegate& hub = with_.hub;
    panel_ = new TranscriptPanelController(with_.session, hub.panelModel(), *with_.desktop.clipboard,
                                           with_.desktop.windowStates.get(), this);
    connectPanelToHub(*panel_, hub, with_.hotkeys, with_.typing);
    // Placed beside the bot's frame as it is when the panel opens.
    TranscriptPanelController* panel = panel_;
    // Copied now and dereferenced whenever the panel opens, so companion_ must be set before this
    // method runs and the companion must live as long as these connections.
    CompanionWindowController* companion = companion_;
    // The frame is read on every request, so a bot that was moved since the last opening is
    // followed. The anchor is set before show, which would otherwise work from the earlier one.
    connect(&hub, &AppDelegate::panelRequested, panel, [panel, companion](bool takeFocus) {
        panel->setAnchorFrame(companion->frame());
        panel->show(takeFocus);
    });
    connect(&hub, &AppDelegate::panelToggleRequested, panel, [panel, companion] {
        panel->setAnchorFrame(companion->frame());
        panel->toggle();
    });
}
