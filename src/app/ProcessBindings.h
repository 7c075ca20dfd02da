#pragma once

namespace platform {
struct Desktop;
}

// Binds the desktop's services to the two process-wide things that are not objects of the root
// yet: the keyring behind APIKey's static calls, and whether there is system speech, for the
// engine lists and the machine profile. Called once at start, before either is first used, by
// the app and by the headless commands.
void bindProcessWideServices(const platform::Desktop& desktop);
