#pragma once

#include "engines/TranscriptionEngineRegistry.h"
#include "engines/TranscriptionSettings.h"
#include "engines/WhisperCore.h"
#include "services/NetworkMonitor.h"

// The engines as the app builds them, for a test: one whisper.cpp core under both on-device
// engines, one engine per kind, and the pick among them, always online. Make it once the
// test's home and the platform's fakes are in place: the engines read both as they are made.
// System speech is there when the test hands it a recogniser.
struct EngineGraph {
    explicit EngineGraph(platform::SpeechRecognizer* recognizer = nullptr) : engines(core, recognizer) {}

    NetworkMonitor network{nullptr};
    WhisperCore core;
    TranscriptionEngineRegistry engines;
    TranscriptionSettings selection{engines, network};
};
