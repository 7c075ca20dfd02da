#pragma once

namespace platform {
struct Desktop;
}

// Binds the one process-wide fact that comes from the desktop: whether this computer has system
// speech, which the engine lists and the machine profile read wherever engines are shown or
// picked (see SystemRecognizer). Called once at start, before either is first used, by the app
// and by the headless commands.
void bindProcessWideServices(const platform::Desktop& desktop);
