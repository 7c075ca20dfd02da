#pragma once

#include <QStringList>

// `susso history [--last N] [--json]`: saved transcripts, newest first.
int runHistoryCommand(const QStringList& args);
