#pragma once

#include "core/Error.h"

// Whether Susso starts when the user logs in, and turning that on or off.
class Autostart {
public:
    virtual ~Autostart() = default;
    virtual bool isEnabled() const = 0;
    // The error says why the desktop refused.
    virtual Result<void> setEnabled(bool enabled) = 0;
};
