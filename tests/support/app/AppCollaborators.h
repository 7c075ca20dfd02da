#pragma once

#include "app/AppDelegate.h"
#include "app/HotkeyRegistry.h"
#include "app/TypingPermission.h"
#include "app/Updater.h"
#include "history/HistoryStore.h"
#include "platform/Desktop.h"
#include "services/SussoStorage.h"

// The long-lived objects the hub is handed, made for a test over its temporary home and the
// desktop it is given (a fake one), which must outlive them.
struct AppCollaborators {
    explicit AppCollaborators(const platform::Desktop& desktop)
        : desktop(desktop), typing(*desktop.trust, *desktop.links), hotkeys(HotkeyRegistry::desktopGrabber(desktop.hotkeys)) {}

    const platform::Desktop& desktop;
    HistoryStore history{SussoStorage::appDirectory()};
    TypingPermission typing;
    HotkeyRegistry hotkeys;
    Updater updater;

    AppDelegate::Collaborators refs() { return {history, typing, hotkeys, updater, desktop}; }
};
