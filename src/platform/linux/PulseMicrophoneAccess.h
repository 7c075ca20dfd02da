#pragma once

#include "platform/MicrophoneAccess.h"

// Asks the sound server (PulseAudio, or PipeWire's Pulse server) whether it answers and offers
// at least one source that is a real input rather than the monitor of an output.
class PulseMicrophoneAccess : public platform::MicrophoneAccess {
public:
    bool isAuthorised() override;
};
