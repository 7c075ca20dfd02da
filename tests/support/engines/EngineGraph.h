#pragma once

#include "engines/TranscriptionEngineRegistry.h"
#include "engines/TranscriptionSettings.h"
#include "engines/WhisperCore.h"
#include "services/APIKeys.h"
#include "services/NetworkMonitor.h"
#include "support/engines/MemorySecretStore.h"

// The engines as the app builds them, for a test: one whisper.cpp core under both on-device
// engines, one engine per kind, and the pick among them, always online. The cloud engines read
// `keys`, kept in memory unless the test hands in a store. Make it once the test's home and the
// platform's fakes are in place: the engines read both as they are made. System speech is there
// when the test hands it a recogniser.
struct EngineGraph {
    explicit EngineGraph(platform::SpeechRecognizer* recognizer = nullptr,
                         std::shared_ptr<platform::SecretStore> secrets = std::make_shared<MemorySecretStore>())
        : keys(std::move(secrets), keySaves), engines(core, recognizer, keys) {}

    NetworkMonitor network{nullptr};
    KeyNotifier keySaves;
    APIKeys keys;
    WhisperCore core;
    TranscriptionEngineRegistry engines;
    TranscriptionSettings selection{engines, network};
};
