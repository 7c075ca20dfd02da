// The hub's side of onboarding: the first-run window gets the permission checks and the
// desktop's settings from here, and when it ends the hub lets it go and warms the large model
// if that is the chosen engine.
#include "app/TypingPermission.h"
#include "app/AppDelegate.h"
#include "app/HotkeyRegistry.h"
#include "app/MicrophonePermission.h"
#include "core/Log.h"
#include "engines/LargeOnDeviceWhisperEngine.h"
#include "platform/Desktop.h"
#include "ui/firstrun/FirstRunWindowController.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// The desktop's own sound settings, where one of the usual programs is installed.
void openSoundSettings() {
    const QList<QStringList> candidates = {
        {QStringLiteral("gnome-control-center"), QStringLiteral("sound")},
        {QStringLiteral("systemsettings"), QStringLiteral("kcm_pulseaudio")},
        {QStringLiteral("pavucontrol")},
        {QStringLiteral("pavucontrol-qt")},
        {QStringLiteral("xfce4-pulseaudio-plugin")},
    };
    for (const QStringList& candidate : candidates) {
        if (QStandardPaths::findExecutable(candidate.first()).isEmpty()) continue;
        if (QProcess::startDetached(candidate.first(), candidate.mid(1))) return;
    }
    qCInfo(appLog) << "no sound settings program was found";
}

}  // namespace

void AppDelegate::createFirstRun() {
    // A stand-in registered before launch (the hub's own tests) keeps its place.
    if (windows_.showFirstRun) return;

    FirstRunController::Services services;
    services.microphoneAllowed = [&microphone = *with_.desktop.microphone] { return MicrophonePermission::request(microphone); };
    TypingPermission& typing = with_.typing;
    services.typingAllowed = [&typing] {
        typing.refresh();
        return typing.isTrusted();
    };
    services.openSoundSettings = openSoundSettings;
    services.openTypingSettings = [&typing] {
        typing.askAgain();
        typing.showHowToAllow();
    };
    services.dictateShortcut = [&hotkeys = with_.hotkeys] { return hotkeys.shortcutText(HotkeyRegistry::pasteDictate); };
    services.routeText = [routes = with_.desktop.routes] { return routes ? routes->summary() : QString(); };
    services.insertText = flows_.insertText;

    QPointer<AppDelegate> self(this);
    auto* firstRun = new FirstRunWindowController(std::move(services), [self] {
        if (self) {
            self->firstRunOpen_ = false;
            self->windows_.showFirstRun = nullptr;
            if (self->firstRun_) self->firstRun_->deleteLater();
        }
        // Asked even when the hub is gone.
        LargeOnDeviceWhisperEngine::shared().prewarmAtLaunchIfDefault();
    }, this);
    firstRun_ = firstRun;
    windows_.showFirstRun = [firstRun] { firstRun->show(0); };
}
