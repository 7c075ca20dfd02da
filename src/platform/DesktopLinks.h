#pragma once

#include <QUrl>

namespace platform {

// Opens a link with the desktop's own handler (a settings page, a help page, a web page).
class DesktopLinks {
public:
    virtual ~DesktopLinks() = default;
    virtual bool open(const QUrl& url) = 0;
};

}  // namespace platform
