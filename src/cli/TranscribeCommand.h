#pragma once

#include <QStringList>

// `susso transcribe [--engine ID] [--language CODE] FILE…`: prints each file's text.
int runTranscribeCommand(const QStringList& args);
