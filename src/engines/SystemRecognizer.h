#pragma once

#include "platform/SpeechRecognizer.h"

#include <memory>

// Whether this computer has system speech, for the engine lists (EngineKind::supportedHere) and
// the machine profile's recommendation. It stays process-wide because it is a fact of the
// machine fixed at start, like the platform's name, read by the stored engine choice's static
// rules as well as by views. The root (and a headless command) binds the desktop's recogniser
// here once at start. Nothing bound: this computer has no system speech.
namespace SystemRecognizer {

// Only whether there is one is kept: the recogniser itself stays with the desktop that made it.
void bind(const std::shared_ptr<platform::SpeechRecognizer>& recognizer);
bool isBound();

}  // namespace SystemRecognizer
