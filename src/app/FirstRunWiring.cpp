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
    FirstRunController::Checks checks;
    checks.microphoneAllowed = [&microphone = *with_.desktop.microphone] { return MicrophonePermission::request(microphone); };
    TypingPermission& typing = with_.typing;
    checks.typingAllowed = [&typing] {
        typing.refresh();
        return typing.isTrusted();
    };
    PasteInjector& injector = with_.injector;
    checks.insertText = [&injector](const QString& text) { return injector.inject(text); };
    FirstRunController::Texts texts{with_.hotkeys.shortcutText(HotkeyRegistry::pasteDictate),
                                    with_.desktop.routes ? with_.desktop.routes->summary() : QString()};

    auto* sources = new LiveEngineSources(with_.engines, with_.keys);
    auto* firstRun = new FirstRunWindowController(std::move(checks), std::move(texts), *sources, this);
    sources->setParent(firstRun);
    connect(firstRun, &FirstRunWindowController::soundSettingsRequested, this, openSoundSettings);
    connect(firstRun, &FirstRunWindowController::typingSettingsRequested, &typing, [&typing] {
        typing.askAgain();
        typing.showHowToAllow();
    });
    LargeOnDeviceWhisperEngine& large = with_.engines.whisperLarge();
    connect(firstRun, &FirstRunWindowController::done, this, [this, &large] {
        with_.hub.firstRunFinished();
        if (firstRun_) firstRun_->deleteLater();
        large.prewarmAtLaunchIfDefault();
    });
    firstRun_ = firstRun;
    firstRun->show(0);
}
