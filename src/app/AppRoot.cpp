/*
 * Builds the app's objects in one constructor, from keys and text through engines and history to
 * the flows, the hub and its windows, then connects signals between them. The hub's start-up
 * sequence waits for launch(), when these connections exist, and terminate() passes the end of the
 * run on to the hub. Later starts come in through the instance: command lines go to the hotkey
 * commands, and a plain second start raises the panel or Settings.
 */
#include "app/AppRoot.h"

#include "app/MicrophonePermission.h"
#include "app/SingleInstance.h"
#include "engines/LargeOnDeviceWhisperEngine.h"
#include "engines/SmallOnDeviceWhisperEngine.h"
#include "engines/SystemSpeechEngine.h"
#include "engines/TranscriptionSettings.h"
#include "platform/Desktop.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "services/SussoStorage.h"
#include "ui/panel/PanelNotice.h"

// C++ builds members in the order the class declares them, whatever the order of this list, so a
// new dependency may mean moving a declaration in the header. Members without an entry, such as
// whisper_ and speech_, are default-built in their place, ahead of those that take them.
AppRoot::AppRoot(SingleInstance& instance, const platform::Desktop& desktop)
    : desktop_(desktop),
      network_(desktop.routeWatcher),
      apiKeys_(desktop.secrets, keySaves_),
      tidy_(apiKeys_),
      words_(tidy_),
      keys_(apiKeys_, keySaves_),
      models_(apiKeys_),
      engines_(whisper_, desktop.recognizer.get(), apiKeys_),
      selection_(engines_, network_),
      history_(SussoStorage::appDirectory()),
      typing_(*desktop.trust, *desktop.links),
      hotkeys_(HotkeyRegistry::desktopGrabber(desktop.hotkeys)),
      injector_(desktop.clipboard, desktop.input, typing_),
      microphone_(*desktop.microphone),
      cues_(desktop.sounds),
      dictation_(desktop, {selection_, typing_, microphone_, injector_, words_, apiKeys_, speech_, &cues_}, history_),
      rewrite_(desktop, {selection_, typing_, microphone_, injector_, words_, apiKeys_, speech_, &cues_}, history_),
      holdCancel_(hotkeys_, {&dictation_, &rewrite_}),
      lastTranscript_(history_, injector_, desktop.clipboard),
      listeningEngines_(selection_),
      listening_(desktop, listeningEngines_, microphone_, speech_, words_, SussoStorage::recordingsDirectory()),
      delegate_(flows(), {history_, typing_, hotkeys_, updater_, engines_, selection_, models_, keys_, apiKeys_, words_, desktop}),
      windows_({delegate_, &listening_, &dictation_, &rewrite_, history_, typing_, hotkeys_, updater_, injector_,
                engines_, keys_, apiKeys_, desktop}),
      tray_(delegate_, lastTranscript_),
      alerts_(*desktop.notifications, {injector_, hotkeys_, downloads()}),
      // Key bindings of desktops that grant no global grabs reach the hotkeys as commands.
      commands_(hotkeys_) {
    QObject::connect(&commands_, &HotkeyCommands::keyChanged, &hotkeys_, &HotkeyRegistry::deliver);
    QObject::connect(&commands_, &HotkeyCommands::cancelRequested, &holdCancel_, &HoldCancel::cancelHolds);
    QObject::connect(&holdCancel_, &HoldCancel::cancelled, &cues_, [this] { cues_.play(SoundCues::Cue::cancel); });
    // Registered before launch() has the hub start the registry, like the hub's own keys.
    hotkeys_.onKeyDown(HotkeyRegistry::pasteLastTranscript, [this] { lastTranscript_.paste(); });
    // No error code is passed, so the refusal appears as text without an action.
    QObject::connect(&injector_, &PasteInjector::pasteRefused, &delegate_,
                     [this](const QString& message) { delegate_.showHoldError(message); });
    QObject::connect(&listening_, &MicrophoneListeningSession::readyForHistory, &history_, &HistoryStore::replace);
    instance.setCommandHandler([this](const QString& line) { return commands_.run(line); });
    QObject::connect(&instance, &SingleInstance::showPanelRequested, &delegate_, [this] { secondStart(); });
}

void AppRoot::launch() {
    delegate_.applicationDidFinishLaunching();
    // Where no tray shows the icon, the user learns once how to reach the windows.
    const QString told = QStringLiteral("trayMissingNoticeShown");
    // Comes after the launch sequence, so a problem or offer already on show stays and this notice
    // waits. The flag is stored before the notice is queued, so it is not queued again even if the
    // app ends before it is seen.
    if (!TrayIcon::isShown() && !Settings::boolValue(told, false)) {
        Settings::setValue(told, true);
        qCDebug(appLog) << "no tray shows the icon: told the user how to reach the windows";
        delegate_.queueNotice(PanelNotice{TrayIcon::missingText(), PanelNotice::Action::openSettings, {}});
    }
}

void AppRoot::secondStart() {
    // Starting Susso again from the applications menu is how a desktop without a tray reaches
    // its windows: Settings, with its way to History and the transcript. With a tray, the
    // transcript panel comes forward.
    if (TrayIcon::isShown()) {
        delegate_.showPanel(true);
    } else {
        qCDebug(appLog) << "second start without a tray: opening Settings";
        delegate_.showSettings();
    }
}

void AppRoot::terminate() { delegate_.applicationWillTerminate(); }

// Runs inside the constructor's initialiser list. The five objects it points to are declared above
// delegate_ and so are already built; they stay owned by the root.
AppDelegate::Flows AppRoot::flows() {
    AppDelegate::Flows flows;
    flows.transcriber = &listening_;
    flows.dictation = &dictation_;
    flows.rewrite = &rewrite_;
    flows.engines = &selection_;
    flows.cues = &cues_;
    return flows;
}

// Also called from the initialiser list, so engines_ must be declared above alerts_. The list has
// two entries, or three when the registry has a system speech engine, and its pointers are
// borrowed from the registry.
QList<DesktopAlerts::Download> AppRoot::downloads() const {
    using Kind = TranscriptionEngineKind;
    QList<DesktopAlerts::Download> models{
        {EngineKind::displayName(Kind::whisperLocal), &engines_.whisperSmall()},
        {EngineKind::displayName(Kind::whisperLarge), &engines_.whisperLarge()},
    };
    if (SystemSpeechEngine* speech = engines_.systemSpeech()) models.append({EngineKind::displayName(Kind::systemSpeech), speech});
    return models;
}
