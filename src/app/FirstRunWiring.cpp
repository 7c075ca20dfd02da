// The windows' side of onboarding: the first-run window gets the permission checks and the
// desktop's settings from here, and when it ends it is let go, the hub is told, and the large
// model is warmed if that is the chosen engine.
#include "app/TypingPermission.h"
#include "app/AppDelegate.h"
#include "app/AppWindows.h"
#include "dictation/PasteInjector.h"
#include "app/HotkeyRegistry.h"
#include "app/MicrophonePermission.h"
#include "core/Log.h"
#include "engines/LargeOnDeviceWhisperEngine.h"
#include "engines/TranscriptionEngineRegistry.h"
#include "platform/Desktop.h"
#include "ui/firstrun/FirstRunWindowController.h"
#include "ui/picker/EngineSources.h"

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

void AppWindows::openFirstRun() {
    if (firstRun_) {
        firstRun_->show(0);
        return;
    }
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
    PasteInjector& injector = with_.injector;
    services.insertText = [&injector](const QString& text) { return injector.inject(text); };

    QPointer<AppWindows> self(this);
    auto* sources = new LiveEngineSources(with_.engines, with_.keys);
    LargeOnDeviceWhisperEngine& large = with_.engines.whisperLarge();
    auto* firstRun = new FirstRunWindowController(std::move(services), *sources, [self, &large] {
        if (self) {
            self->with_.hub.firstRunFinished();
            if (self->firstRun_) self->firstRun_->deleteLater();
        }
        // Asked even when the windows are gone (the engines outlive them).
        large.prewarmAtLaunchIfDefault();
    }, this);
    sources->setParent(firstRun);
    firstRun_ = firstRun;
    firstRun->show(0);
}
