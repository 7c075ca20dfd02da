#pragma once

#include "platform/InputTrust.h"

// Trusted when the X server of $DISPLAY has the XTEST extension.
class XTestTrust : public platform::InputTrust {
public:
    bool isTrusted() override;
};
