#pragma once

#include "services/AutostartEntry.h"

#include <QObject>
#include <QPointer>

class AppDelegate;
class CompanionWindowController;
class FirstRunWindowController;
class HistoryStore;
class HistoryWindowController;
class HoldCaption;
class HoldFlow;
class HotkeyRegistry;
class APIKeys;
class KeyState;
class ListeningSession;
class PasteInjector;
class SettingsWindowController;
class TranscriptPanelController;
class TranscriptionEngineRegistry;
class TypingPermission;
class Updater;
namespace platform {
struct Desktop;
}

// The windows of the running app and how they meet the hub: the bot, the transcript panel,
// settings, history and the first-run window. The hub says what should happen with its
// signals; the windows' own signals reach the hub. Built by the composition root after the
// hub and before the launch, so the launch's first requests find their windows.
class AppWindows : public QObject {
    Q_OBJECT

public:
    struct Collaborators {
        AppDelegate& hub;
        ListeningSession* session;
        HoldFlow* dictation;
        HoldFlow* rewrite;
        HistoryStore& history;
        TypingPermission& typing;
        HotkeyRegistry& hotkeys;
        Updater& updater;
        // The onboarding's try puts its words where dictation does.
        PasteInjector& injector;
        // The engines and the keys, for the engine pickers of settings and the first run.
        TranscriptionEngineRegistry& engines;
        KeyState& keys;
        APIKeys& apiKeys;
        // The desktop's services: the clipboard, window states and routes the windows use.
        const platform::Desktop& desktop;
    };

    explicit AppWindows(Collaborators with, QObject* parent = nullptr);
    ~AppWindows() override;

    TranscriptPanelController& panel() { return *panel_; }
    CompanionWindowController& companion() { return *companion_; }

private:
    void createCompanion();  // CompanionWiring.cpp
    void createCaption();    // CaptionWiring.cpp
    void createPanel();      // PanelWiring.cpp
    void createSettings();   // SettingsWiring.cpp
    void createHistory();    // HistoryWiring.cpp
    void openFirstRun();     // FirstRunWiring.cpp

    Collaborators with_;
    // Starting Susso at login, as the settings window turns it on and off.
    AutostartEntry autostart_;
    CompanionWindowController* companion_ = nullptr;
    HoldCaption* caption_ = nullptr;
    TranscriptPanelController* panel_ = nullptr;
    SettingsWindowController* settings_ = nullptr;
    HistoryWindowController* history_ = nullptr;
    QPointer<FirstRunWindowController> firstRun_;
};

// The panel's own signals reach the hub, and it follows the listen shortcut in force; shared
// with the hub's tests, which run the panel without the other windows.
void connectPanelToHub(TranscriptPanelController& panel, AppDelegate& hub, HotkeyRegistry& hotkeys,
                       TypingPermission& typing);
