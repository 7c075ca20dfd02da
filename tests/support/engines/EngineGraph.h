#pragma once

#include "engines/TranscriptionEngineRegistry.h"
#include "engines/TranscriptionSettings.h"
#include "engines/WhisperCore.h"
#include "services/NetworkMonitor.h"

// The engines as the app builds them, for a test: one whisper.cpp core under both on-device
// engines, one engine per kind, and the pick among them, always online. Make it once the
// test's home and the platform's fakes are in place: the engines read both as they are made.
struct EngineGraph {
    NetworkMonitor network{nullptr};
    WhisperCore core;
    TranscriptionEngineRegistry engines{core};
    TranscriptionSettings selection{engines, network};
};
