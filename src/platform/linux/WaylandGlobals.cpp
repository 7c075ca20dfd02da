/*
 * Connects to the compositor, collects the interface names its registry announces into a set, and
 * disconnects again.
 */
#include "platform/linux/WaylandGlobals.h"

#include <wayland-client.h>

namespace {

void announce(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    static_cast<QSet<QString>*>(data)->insert(QString::fromLatin1(interface));
}
// The listener needs a handler for this event too, as libwayland aborts on a null one.
void withdraw(void*, wl_registry*, uint32_t) {}

const wl_registry_listener listener{announce, withdraw};

}  // namespace

QSet<QString> waylandGlobals() {
    QSet<QString> names;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return names;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &names);
    // Announcements arrive as events; this blocks until the compositor has answered, by which time
    // names is filled.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return names;
}
