#pragma once

#include <QString>

namespace platform {

// Whether keystrokes this program synthesises reach other applications
// (on X11: the XTEST extension is present on the display).
class InputTrust {
public:
    virtual ~InputTrust() = default;
    virtual bool isTrusted() = 0;
    // Why not, as a sentence saying what to install or set up; empty where the usual
    // permission answer holds.
    virtual QString untrustedReason() { return {}; }
};

}  // namespace platform
