#pragma once

#include "app/AppDelegate.h"
#include "app/HotkeyRegistry.h"
#include "app/TypingPermission.h"
#include "app/Updater.h"
#include "engines/ModelRegistry.h"
#include "history/HistoryStore.h"
#include "services/APIKeys.h"
#include "services/KeyState.h"
#include "platform/Desktop.h"
#include "services/SussoStorage.h"
#include "text/TextCleaner.h"
#include "text/WordPipeline.h"
#include "support/engines/EngineGraph.h"

// The long-lived objects the hub is handed, made for a test over its temporary home and the
// desktop it is given (a fake one), which must outlive them.
struct AppCollaborators {
    explicit AppCollaborators(const platform::Desktop& desktop)
        : desktop(desktop),
          engines(desktop.recognizer.get(), desktop.secrets),
          typing(*desktop.trust, *desktop.links),
          hotkeys(HotkeyRegistry::desktopGrabber(desktop.hotkeys)) {}

    const platform::Desktop& desktop;
    EngineGraph engines;
    ModelRegistry models{engines.keys};
    KeyState keys{engines.keys, engines.keySaves};
    TextCleaner tidy{engines.keys};
    WordPipeline words{tidy};
    HistoryStore history{SussoStorage::appDirectory()};
    TypingPermission typing;
    HotkeyRegistry hotkeys;
    Updater updater;

    AppDelegate::Collaborators refs() {
        return {history, typing, hotkeys, updater, engines.engines, engines.selection, models, keys, engines.keys, words, desktop};
    }
};
