#pragma once

// Installs the Linux implementation of every desktop service the program uses.
void installLinuxPlatform();
// Lets go of the services that hold Qt objects; called before the application object goes.
void uninstallLinuxPlatform();
