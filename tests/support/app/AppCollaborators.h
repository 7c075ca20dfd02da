#pragma once

#include "app/AppDelegate.h"
#include "app/HotkeyRegistry.h"
#include "app/TypingPermission.h"
#include "app/Updater.h"
#include "engines/ModelRegistry.h"
#include "history/HistoryStore.h"
#include "services/APIKey.h"
#include "services/KeyState.h"
#include "services/SussoStorage.h"
#include "support/engines/EngineGraph.h"

// The long-lived objects the hub is handed, made for a test over its temporary home (the
// platform's fakes must be installed first).
struct AppCollaborators {
    EngineGraph engines;
    ModelRegistry models;
    KeyNotifier keySaves;
    KeyState keys{keySaves};
    HistoryStore history{SussoStorage::appDirectory()};
    TypingPermission typing;
    HotkeyRegistry hotkeys{HotkeyRegistry::desktopGrabber()};
    Updater updater;

    AppDelegate::Collaborators refs() {
        return {history, typing, hotkeys, updater, engines.engines, engines.selection, models, keys, keySaves};
    }
};
