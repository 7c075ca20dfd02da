#pragma once

#include <QStringList>

// `susso transcribe [--engine ID] [--language CODE] [--raw] FILE…`: prints each file's text as the
// user's settings make it (replacements, formatting, the tidy pass), or as the engine wrote it.
int runTranscribeCommand(const QStringList& args);
