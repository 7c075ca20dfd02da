#include "app/AppRoot.h"

#include "app/MicrophonePermission.h"
#include "app/SingleInstance.h"
#include "engines/TranscriptionSettings.h"
#include "platform/Desktop.h"
#include "services/SussoStorage.h"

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
      // Key bindings of desktops that grant no global grabs reach the hotkeys as commands.
      commands_(hotkeys_) {
    QObject::connect(&commands_, &HotkeyCommands::keyChanged, &hotkeys_, &HotkeyRegistry::deliver);
    QObject::connect(&commands_, &HotkeyCommands::cancelRequested, &holdCancel_, &HoldCancel::cancelHolds);
    QObject::connect(&holdCancel_, &HoldCancel::cancelled, &cues_, [this] { cues_.play(SoundCues::Cue::cancel); });
    hotkeys_.onKeyDown(HotkeyRegistry::pasteLastTranscript, [this] { lastTranscript_.paste(); });
    QObject::connect(&injector_, &PasteInjector::pasteRefused, &delegate_,
                     [this](const QString& message) { delegate_.showHoldError(message); });
    QObject::connect(&listening_, &MicrophoneListeningSession::readyForHistory, &history_, &HistoryStore::replace);
    instance.setCommandHandler([this](const QString& line) { return commands_.run(line); });
    QObject::connect(&instance, &SingleInstance::showPanelRequested, &delegate_, [this] { delegate_.showPanel(true); });
}

void AppRoot::launch() { delegate_.applicationDidFinishLaunching(); }

void AppRoot::terminate() { delegate_.applicationWillTerminate(); }

AppDelegate::Flows AppRoot::flows() {
    AppDelegate::Flows flows;
    flows.transcriber = &listening_;
    flows.dictation = &dictation_;
    flows.rewrite = &rewrite_;
    flows.engines = &selection_;
    flows.cues = &cues_;
    return flows;
}
