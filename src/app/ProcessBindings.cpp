#include "app/ProcessBindings.h"

#include "engines/SystemRecognizer.h"
#include "platform/Desktop.h"
#include "services/KeyringStore.h"

void bindProcessWideServices(const platform::Desktop& desktop) {
    KeyringStore::bind(desktop.secrets);
    SystemRecognizer::bind(desktop.recognizer);
}
