#pragma once

namespace platform {

// Whether the microphone may be recorded: the sound server answers and offers a source.
// There is no prompt on this desktop, so the answer is never "not determined".
class MicrophoneAccess {
public:
    virtual ~MicrophoneAccess() = default;
    virtual bool isAuthorised() = 0;
};

}  // namespace platform
