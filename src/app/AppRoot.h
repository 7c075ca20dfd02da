#pragma once

#include "app/AppDelegate.h"
#include "app/AppWindows.h"
#include "app/DesktopAlerts.h"
#include "app/HoldCancel.h"
#include "app/HotkeyCommands.h"
#include "app/HotkeyRegistry.h"
#include "app/MicrophonePermission.h"
#include "app/TrayIcon.h"
#include "app/TypingPermission.h"
#include "app/Updater.h"
#include "dictation/LastTranscript.h"
#include "dictation/PasteDictation.h"
#include "dictation/PasteInjector.h"
#include "dictation/ReplaceSelection.h"
#include "engines/ModelRegistry.h"
#include "engines/SpeechScreen.h"
#include "engines/TranscriptionEngineRegistry.h"
#include "engines/TranscriptionSettings.h"
#include "engines/WhisperCore.h"
#include "history/HistoryStore.h"
#include "listening/ListeningEngines.h"
#include "listening/MicrophoneListeningSession.h"
#include "services/APIKeys.h"
#include "services/KeyState.h"
#include "services/NetworkMonitor.h"
#include "services/SoundCues.h"
#include "text/TextCleaner.h"
#include "text/WordPipeline.h"

class SingleInstance;
namespace platform { struct Desktop; }

// The composition root of the running app: every long-lived object, built once in the order
// they depend on one another, each handed its collaborators through its constructor, and
// their signals connected here. The members are declared in that order, so they are torn
// down in the reverse one.
class AppRoot {
public:
    // `instance` answers the commands of later starts (`susso press …`) once this is built.
    // `desktop` holds the desktop's services and must outlive the root.
    AppRoot(SingleInstance& instance, const platform::Desktop& desktop);
    AppRoot(const AppRoot&) = delete;
    AppRoot& operator=(const AppRoot&) = delete;

    // The launch sequence; the event loop runs the rest.
    void launch();
    // Called as the event loop ends: what must reach the disk does.
    void terminate();

private:
    AppDelegate::Flows flows();
    QList<DesktopAlerts::Download> downloads() const;
    // A later start of Susso asked this one to come forward.
    void secondStart();

    const platform::Desktop& desktop_;
    NetworkMonitor network_;
    KeyNotifier keySaves_;
    APIKeys apiKeys_;
    TextCleaner tidy_;
    WordPipeline words_;
    SpeechScreen speech_;
    KeyState keys_;
    ModelRegistry models_;
    // One whisper.cpp core under both on-device engines: one model in memory.
    WhisperCore whisper_;
    TranscriptionEngineRegistry engines_;
    TranscriptionSettings selection_;
    HistoryStore history_;
    TypingPermission typing_;
    HotkeyRegistry hotkeys_;
    Updater updater_;
    PasteInjector injector_;
    SoundServerMicrophone microphone_;
    SoundCues cues_;
    PasteDictation dictation_;
    ReplaceSelection rewrite_;
    HoldCancel holdCancel_;
    LastTranscript lastTranscript_;
    SettingsListeningEngines listeningEngines_;
    MicrophoneListeningSession listening_;
    AppDelegate delegate_;
    AppWindows windows_;
    TrayIcon tray_;
    // Made before the hub's own connections below, so it looks whether a window is shown
    // before the hub opens the panel.
    DesktopAlerts alerts_;
    HotkeyCommands commands_;
};
