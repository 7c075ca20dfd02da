#pragma once

#include "platform/SpeechRecognizer.h"

#include <memory>

// Whether this computer has system speech, for the answers that are still static: the engine
// lists (EngineKind::supportedHere) and the machine profile's recommendation. The root (and a
// headless command) binds the desktop's recogniser here once at start; it goes when those
// become members of the engine registry. Nothing bound: this computer has no system speech.
namespace SystemRecognizer {

// Only whether there is one is kept: the recogniser itself stays with the desktop that made it.
void bind(const std::shared_ptr<platform::SpeechRecognizer>& recognizer);
bool isBound();

}  // namespace SystemRecognizer
