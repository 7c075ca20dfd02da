#pragma once

#include "engines/EngineChoice.h"

// An engine pick that is ready or not as the test says. It hands out no engine: it stands in
// where only readiness is asked.
struct StandInEngineChoice : EngineChoice {
    bool ready = true;
    bool anythingReady() const override { return ready; }
    TranscriptionEngine* resolve(TranscriptionContext) const override { return nullptr; }
};
