#pragma once

#include "platform/DesktopLinks.h"

// Opens links with the desktop's handler (xdg-open behind Qt's desktop services).
class XdgDesktopLinks : public platform::DesktopLinks {
public:
    bool open(const QUrl& url) override;
};
