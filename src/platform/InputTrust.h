#pragma once

namespace platform {

// Whether keystrokes this program synthesises reach other applications
// (on X11: the XTEST extension is present on the display).
class InputTrust {
public:
    virtual ~InputTrust() = default;
    virtual bool isTrusted() = 0;
};

}  // namespace platform
