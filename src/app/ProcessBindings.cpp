#include "app/ProcessBindings.h"

#include "engines/SystemRecognizer.h"
#include "platform/Desktop.h"
#include "services/KeyringStore.h"
#include "services/NetworkMonitor.h"

void bindProcessWideServices(const platform::Desktop& desktop) {
    KeyringStore::bind(desktop.secrets);
    NetworkMonitor::useRouteWatcher(desktop.routeWatcher);
    SystemRecognizer::bind(desktop.recognizer);
}
