/*
 * Turns away invalid URLs before Qt's desktop services are asked.
 */
#include "platform/linux/XdgDesktopLinks.h"

#include <QDesktopServices>

bool XdgDesktopLinks::open(const QUrl& url) { return url.isValid() && QDesktopServices::openUrl(url); }
