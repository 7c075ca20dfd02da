#include "services/KeyState.h"

#include "services/APIKeys.h"

KeyState::KeyState(const APIKeys& keys, KeyNotifier& notifier, QObject* parent) : QObject(parent), keys_(keys) {
    // Saves may come from any thread; the flags change on the main thread.
    connect(&notifier, &KeyNotifier::sussoKeysChanged, this, &KeyState::refresh,
            Qt::QueuedConnection);
}

void KeyState::refresh() {
    const bool eleven = !keys_.value(APIKeys::elevenLabs).isEmpty();
    const bool open = !keys_.value(APIKeys::openAI).isEmpty();
    if (eleven != elevenLabsSet_) {
        elevenLabsSet_ = eleven;
        emit elevenLabsSetChanged();
    }
    if (open != openAISet_) {
        openAISet_ = open;
        emit openAISetChanged();
    }
}
