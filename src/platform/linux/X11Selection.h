#pragma once

#include <QString>
#include <optional>

// Reads an X selection ("PRIMARY", "CLIPBOARD") as text over a display connection of its own.
// Blocks the calling thread, which must not be the main one, until the selection's owner has
// answered or `timeoutMs` has passed; the main thread's event loop goes on meanwhile, so this
// process can answer for a selection it owns itself. Nothing when no application owns the
// selection, when it offers no text, or when its owner did not answer in time. A selection too
// large to come in one piece (sent in increments) is not read either.
std::optional<QString> readX11Selection(const char* selection, int timeoutMs);
