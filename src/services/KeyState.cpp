#include "services/KeyState.h"

#include "services/APIKey.h"

KeyState::KeyState(KeyNotifier& notifier, QObject* parent) : QObject(parent) {
    // Saves may come from any thread; the flags change on the main thread.
    connect(&notifier, &KeyNotifier::sussoKeysChanged, this, &KeyState::refresh,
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
