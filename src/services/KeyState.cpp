#include "services/KeyState.h"

#include "services/APIKey.h"

KeyState& KeyState::shared() {
    static KeyState* state = new KeyState();  // lives for the whole run
    return *state;
}

KeyState::KeyState() {
    elevenLabsSet_ = !APIKey::value(APIKey::elevenLabs).isEmpty();
    openAISet_ = !APIKey::value(APIKey::openAI).isEmpty();
    // Saves may come from any thread; the flags change on the main thread.
    connect(&KeyNotifier::shared(), &KeyNotifier::sussoKeysChanged, this, &KeyState::refresh,
            Qt::QueuedConnection);
}

void KeyState::refresh() {
    const bool eleven = !APIKey::value(APIKey::elevenLabs).isEmpty();
    const bool open = !APIKey::value(APIKey::openAI).isEmpty();
    if (eleven != elevenLabsSet_) {
        elevenLabsSet_ = eleven;
        emit elevenLabsSetChanged();
    }
    if (open != openAISet_) {
        openAISet_ = open;
        emit openAISetChanged();
    }
}
