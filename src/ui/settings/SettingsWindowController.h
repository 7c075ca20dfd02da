#pragma once

#include "ui/settings/SettingsController.h"

#include <QObject>
#include <memory>

class EnginePickerModel;
class EngineSources;
class APIKeys;
class KeyState;
class TranscriptionEngineRegistry;
class ServerFields;
class WindowHost;
class WordsSettings;
class AppRulesSettings;
class HoldSettings;

// Owns the fixed-size "Susso Settings" window: built on the first show(), only hidden when
// closed, and its values read afresh at every open.
class SettingsWindowController : public QObject {
    Q_OBJECT
public:
    // The engines and the keys must outlive it. `rulesApply`: the desktop says which program
    // has the focus, so the rules of Settings ▸ Applications are used. `escapeCatchable`:
    // whether Escape can be caught during a hold on this desktop.
    SettingsWindowController(SettingsController::About about, Autostart& autostart, TranscriptionEngineRegistry& engines,
                             KeyState& keys, APIKeys& apiKeys, bool rulesApply, bool escapeCatchable,
                             QObject* parent = nullptr);
    ~SettingsWindowController() override;

    void show();
    SettingsController& controller() { return *controller_; }
    WindowHost& host() { return *host_; }
    EnginePickerModel& picker() { return *picker_; }
    AppRulesSettings& apps() { return *apps_; }
    HoldSettings& holds() { return *holds_; }

private:
    std::unique_ptr<SettingsController> controller_;
    WordsSettings* words_ = nullptr;
    AppRulesSettings* apps_ = nullptr;
    HoldSettings* holds_ = nullptr;
    EngineSources* sources_ = nullptr;
    EnginePickerModel* picker_ = nullptr;
    ServerFields* server_ = nullptr;   // "Your server", under the engine picker
    ServerFields* rewrite_ = nullptr;  // the rewrite's model
    std::unique_ptr<WindowHost> host_;
};
