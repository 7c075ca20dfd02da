#pragma once

#include "platform/SpeechRecognizer.h"

#include <memory>

// The desktop's speech recogniser as the engine globals reach it: the process-wide System
// speech engine, the registry, the engine lists and the listen modes are not yet objects of the
// composition root, so the root (and a headless command) binds the recogniser here once at
// start. It goes when those globals are handed their engine. Nothing bound: this computer has
// no system speech.
namespace SystemRecognizer {

void bind(std::shared_ptr<platform::SpeechRecognizer> recognizer);
bool isBound();
// Forwards every call to the recogniser bound at the time of the call.
platform::SpeechRecognizer& forwarder();

}  // namespace SystemRecognizer
