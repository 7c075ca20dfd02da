#pragma once

#include "app/AppDelegate.h"
#include "app/HotkeyRegistry.h"
#include "app/TypingPermission.h"
#include "app/Updater.h"
#include "history/HistoryStore.h"
#include "services/SussoStorage.h"

// The long-lived objects the hub is handed, made for a test over its temporary home (the
// platform's fakes must be installed first).
struct AppCollaborators {
    HistoryStore history{SussoStorage::appDirectory()};
    TypingPermission typing;
    HotkeyRegistry hotkeys{HotkeyRegistry::desktopGrabber()};
    Updater updater;

    AppDelegate::Collaborators refs() { return {history, typing, hotkeys, updater}; }
};
