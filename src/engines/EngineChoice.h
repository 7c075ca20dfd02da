#pragma once

#include "engines/TranscriptionEngine.h"

// The pick of an engine for a job, as the flows ask for it. TranscriptionSettings makes it
// over the engines and the network; tests hand the flows engines of their own.
class EngineChoice {
public:
    virtual ~EngineChoice() = default;
    // Some supported engine can transcribe now.
    virtual bool anythingReady() const = 0;
    // The engine for a job. Always an engine, which may not be available.
    virtual TranscriptionEngine* resolve(TranscriptionContext context) const = 0;
};
