#pragma once

namespace platform { struct Desktop; }

// Binds the desktop's services to the process-wide things that are not objects of the root yet:
// the keyring behind APIKey, the route watcher behind NetworkMonitor, and the recogniser behind
// the engine globals (System speech, the registry, the engine lists, the listen modes). Called
// once at start, before any of them is first used, by the app and by the headless commands.
void bindProcessWideServices(const platform::Desktop& desktop);
