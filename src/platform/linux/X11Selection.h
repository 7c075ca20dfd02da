#pragma once

#include "platform/Clipboard.h"

#include <QString>
#include <optional>

// Reads an X selection ("PRIMARY", "CLIPBOARD") over a display connection of its own. Each call
// blocks the calling thread, which must not be the main one, until the selection's owner has
// answered; the main thread's event loop goes on meanwhile, so this process can answer for a
// selection it owns itself. Data too large to come in one piece (sent in increments, INCR) is
// read in its increments. The owner has `timeoutMs` for each of its answers.

// The selection as text (UTF-8, else Latin-1 as STRING or TEXT). Nothing when no application
// owns the selection, when it offers no text, or when its owner did not answer in time.
std::optional<QString> readX11Selection(const char* selection, int timeoutMs);

// Every format the selection's owner offers, with its data, named and converted as Qt's
// clipboard names and converts them, so that QClipboard::setMimeData() offers the same formats
// again: UTF8_STRING, STRING and TEXT become one "text/plain" (UTF-8), text/x-moz-url becomes
// "text/uri-list", HTML in UTF-16 becomes UTF-8. Targets that are not data (TARGETS, MULTIPLE,
// TIMESTAMP, SAVE_TARGETS, DELETE, the pixmaps and drawables named by their X ids, ...) are left
// out. An owner that does not answer in time ends the read with the formats it gave so far.
// Nothing when no application owns the selection or its owner did not answer in time for the
// list of its formats.
std::optional<platform::ClipboardContents> readX11SelectionContents(const char* selection, int timeoutMs);
