#pragma once

#include <QThreadPool>

// Threads for work that blocks on something outside the process (the keyring over D-Bus, the
// sound server, the file system at start-up). Kept apart from Qt's global pool, which does
// the CPU work (face bakes), so a slow service never holds up a frame.
QThreadPool& blockingPool();
