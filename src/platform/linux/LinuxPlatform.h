#pragma once

// Installs the Linux implementation of every desktop service the program uses.
void installLinuxPlatform();
