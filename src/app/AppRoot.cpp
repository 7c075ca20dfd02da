#include "app/AppRoot.h"

#include "app/MicrophonePermission.h"
#include "app/SingleInstance.h"
#include "engines/TranscriptionSettings.h"
#include "platform/InputTrust.h"
#include "platform/RouteWatcher.h"
#include "platform/Seam.h"
#include "services/SussoStorage.h"

AppRoot::AppRoot(SingleInstance& instance)
    : network_(platform::slot<platform::RouteWatcher>()),
      keys_(keySaves_),
      engines_(whisper_),
      selection_(engines_, network_),
      history_(SussoStorage::appDirectory()),
      hotkeys_(HotkeyRegistry::desktopGrabber()),
      injector_({[this] { return typing_.isTrusted(); }, [this] { typing_.askAgain(); }}),
      dictation_(holdFlowServices(), history_),
      rewrite_(holdFlowServices(), history_),
      transcriber_(listeningServices(), selection_),
      delegate_(flows(), {history_, typing_, hotkeys_, updater_, engines_, selection_, models_, keys_, keySaves_}),
      windows_({delegate_, &transcriber_, &dictation_, &rewrite_, history_, typing_, hotkeys_, updater_, injector_,
                engines_, keys_, keySaves_}),
      tray_(delegate_),
      // Key bindings of desktops that grant no global grabs reach the hotkeys as commands.
      commands_(hotkeys_) {
    QObject::connect(&commands_, &HotkeyCommands::keyChanged, &hotkeys_, &HotkeyRegistry::deliver);
    QObject::connect(&commands_, &HotkeyCommands::cancelRequested, &dictation_, [this] {
        dictation_.cancel();
        rewrite_.cancel();
    });
    QObject::connect(&injector_, &PasteInjector::pasteRefused, &delegate_,
                     [this](const QString& message) { delegate_.showHoldError(message); });
    instance.setCommandHandler([this](const QString& line) { return commands_.run(line); });
    QObject::connect(&instance, &SingleInstance::showPanelRequested, &delegate_, [this] { delegate_.showPanel(true); });
}

void AppRoot::launch() { delegate_.applicationDidFinishLaunching(); }

void AppRoot::terminate() { delegate_.applicationWillTerminate(); }

HoldFlowServices AppRoot::holdFlowServices() {
    HoldFlowServices services = HoldFlowServices::standard();
    services.anythingReady = [this] { return selection_.anythingReady(); };
    services.resolve = [this](TranscriptionContext context) { return selection_.resolve(context); };
    services.refreshTrust = [this] { typing_.refresh(); };
    services.isTrusted = [this] { return typing_.isTrusted(); };
    services.promptTrust = [this] { typing_.askAgain(); };
    services.untrustedReason = [] {
        return platform::installed<platform::InputTrust>() ? platform::get<platform::InputTrust>().untrustedReason() : QString();
    };
    services.requestMicrophone = [] { return MicrophonePermission::request(); };
    services.injector = &injector_;
    return services;
}

Transcriber::Services AppRoot::listeningServices() {
    Transcriber::Services services;
    services.saveToHistory = [this](const HistoryEntry& entry) { history_.replace(entry); };
    return services;
}

AppDelegate::Flows AppRoot::flows() {
    AppDelegate::Flows flows;
    flows.transcriber = &transcriber_;
    flows.dictation = &dictation_;
    flows.rewrite = &rewrite_;
    flows.anythingReady = [this] { return selection_.anythingReady(); };
    return flows;
}
