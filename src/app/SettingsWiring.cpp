// The settings window's side of the hub: what the window is handed (the bot, the login item,
// Accessibility, the update check and a recorder per hotkey), and the hub's way to open it.
#include "app/TypingPermission.h"
#include "app/AppDelegate.h"
#include "app/HotkeyRecorder.h"
#include "app/HotkeyRegistry.h"
#include "app/Updater.h"
#include "services/AutostartEntry.h"
#include "ui/settings/SettingsWindowController.h"

void AppDelegate::createSettings() {
    // A stand-in registered before launch (the hub's own tests) keeps its place.
    if (windows_.showSettings) return;

    QPointer<AppDelegate> self(this);
    SettingsController::Actions actions;
    actions.isBotVisible = [self] { return self ? self->botVisible() : true; };
    actions.setBotVisible = [self](bool visible) {
        if (self) self->setBotVisible(visible);
    };
    actions.autostartEnabled = [] { return AutostartEntry().isEnabled(); };
    actions.setAutostart = [](bool on) { return AutostartEntry().setEnabled(on); };
    TypingPermission& typing = with_.typing;
    actions.accessibilityTrusted = [&typing] {
        typing.refresh();
        return typing.isTrusted();
    };
    actions.allowTyping = [&typing] {
        if (!typing.askAgain()) typing.showHowToAllow();
    };
    Updater& updater = with_.updater;
    actions.canCheckForUpdates = [&updater] { return updater.canCheckForUpdates(); };
    actions.updateStatus = [&updater] { return updater.status(); };
    actions.checkForUpdates = [&updater] { updater.checkForUpdates(); };
    actions.version = Updater::currentVersion();
    actions.build = QStringLiteral(SUSSO_BUILD_NUMBER);

    for (const char* name : {HotkeyRegistry::toggleListen, HotkeyRegistry::showPanel, HotkeyRegistry::pasteDictate,
                             HotkeyRegistry::rewriteSelection}) {
        auto* recorder = new HotkeyRecorder(with_.hotkeys, this);
        recorder->setName(QString::fromLatin1(name));
        actions.hotkeyRecorders << recorder;
    }
    auto* settings = new SettingsWindowController(std::move(actions), this);
    SettingsController& controller = settings->controller();
    connect(&updater, &Updater::canCheckForUpdatesChanged, &controller, &SettingsController::updatesMoved);
    connect(&updater, &Updater::statusChanged, &controller, &SettingsController::updatesMoved);
    connect(&typing, &TypingPermission::isTrustedChanged, &controller,
            &SettingsController::accessibilityMoved);

    QPointer<SettingsWindowController> window(settings);
    windows_.showSettings = [window] {
        if (window) window->show();
    };
}
