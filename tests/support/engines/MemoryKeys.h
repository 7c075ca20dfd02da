#pragma once

#include "services/APIKeys.h"
#include "support/engines/MemorySecretStore.h"

// The user's keys in memory, with no one following the saves: for tests of what reads keys.
struct MemoryKeys {
    KeyNotifier saves;
    APIKeys keys{std::make_shared<MemorySecretStore>(), saves};
};
