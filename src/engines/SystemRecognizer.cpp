#include "engines/SystemRecognizer.h"

#include <mutex>

namespace {

std::mutex bindingLock;
std::shared_ptr<platform::SpeechRecognizer> bound;

}  // namespace

namespace SystemRecognizer {

void bind(std::shared_ptr<platform::SpeechRecognizer> recognizer) {
    std::lock_guard lock(bindingLock);
    bound = std::move(recognizer);
}

bool isBound() {
    std::lock_guard lock(bindingLock);
    return bound != nullptr;
}

}  // namespace SystemRecognizer
