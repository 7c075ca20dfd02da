// The settings window's side of the windows: what the window is handed (the bot, the autostart
// entry, the typing permission, the update check and a recorder per hotkey), opened when the
// hub asks; its buttons open History and the transcript panel.
#include "app/TypingPermission.h"
#include "app/AppDelegate.h"
#include "app/AppWindows.h"
#include "app/HotkeyRecorder.h"
#include "app/HotkeyRegistry.h"
#include "app/Updater.h"
#include "dictation/PasteInjector.h"
#include "platform/Desktop.h"
#include "services/AutostartEntry.h"
#include "ui/settings/AppRulesSettings.h"
#include "ui/settings/SettingsWindowController.h"

void AppWindows::createSettings() {
    AppDelegate& hub = with_.hub;
    SettingsController::About about;
    about.version = Updater::currentVersion();
    about.build = QStringLiteral(SUSSO_BUILD_NUMBER);
    for (const char* name : {HotkeyRegistry::toggleListen, HotkeyRegistry::showPanel, HotkeyRegistry::pasteDictate,
                             HotkeyRegistry::rewriteSelection, HotkeyRegistry::pasteLastTranscript}) {
        auto* recorder = new HotkeyRecorder(with_.hotkeys, this);
        recorder->setName(QString::fromLatin1(name));
        about.hotkeyRecorders << recorder;
    }
    // Escape is caught during a hold only where Susso grabs keys itself.
    const auto& routes = with_.desktop.routes;
    const bool escapeCatchable = !routes || routes->hotkeys == platform::DesktopRoutes::Hotkeys::x11Grab;
    auto* settings = new SettingsWindowController(std::move(about), autostart_, with_.engines, with_.keys, with_.apiKeys,
                                                  with_.desktop.input->knowsFocusedWindow(), escapeCatchable, this);
    settings_ = settings;
    SettingsController& controller = settings->controller();

    // The bot's visibility, both ways.
    controller.showBotVisible(hub.botVisible());
    connect(&hub, &AppDelegate::botVisibleChanged, &controller, [&hub, &controller] { controller.showBotVisible(hub.botVisible()); });
    connect(&controller, &SettingsController::botVisibilityChosen, &hub, &AppDelegate::setBotVisible);

    // Whether Susso may type, looked at again each time the window opens.
    TypingPermission& typing = with_.typing;
    auto showTyping = [&typing, &controller] { controller.showTypingAllowed(typing.isTrusted()); };
    showTyping();
    connect(&typing, &TypingPermission::isTrustedChanged, &controller, showTyping);
    connect(&controller, &SettingsController::allowTypingRequested, &typing, [&typing] {
        if (!typing.askAgain()) typing.showHowToAllow();
    });

    // The update check.
    Updater& updater = with_.updater;
    auto showUpdates = [&updater, &controller] { controller.showUpdates(updater.canCheckForUpdates(), updater.status()); };
    showUpdates();
    connect(&updater, &Updater::canCheckForUpdatesChanged, &controller, showUpdates);
    connect(&updater, &Updater::statusChanged, &controller, showUpdates);
    connect(&controller, &SettingsController::updateCheckRequested, &updater, &Updater::checkForUpdates);

    // The other windows, for desktops where no tray icon offers them.
    connect(&controller, &SettingsController::historyRequested, &hub, &AppDelegate::showHistory);
    connect(&controller, &SettingsController::transcriptRequested, &hub, [&hub] { hub.showPanel(true); });

    // Settings ▸ Applications names the program the last words went to, for its rule.
    PasteInjector& injector = with_.injector;
    connect(&hub, &AppDelegate::settingsRequested, settings, [&typing, &injector, settings] {
        typing.refresh();
        settings->apps().showLastProgram(injector.lastWindowClass());
        settings->show();
    });
}
