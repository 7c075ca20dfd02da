/*
 * Keeps one process-wide flag, false until a non-null recogniser is bound; binding null clears it
 * again.
 */
#include "engines/SystemRecognizer.h"

#include <atomic>

namespace {

std::atomic<bool> bound{false};

}  // namespace

namespace SystemRecognizer {

void bind(const std::shared_ptr<platform::SpeechRecognizer>& recognizer) { bound = recognizer != nullptr; }

bool isBound() { return bound; }

}  // namespace SystemRecognizer
