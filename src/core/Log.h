#pragma once

#include <QLoggingCategory>

// Transcripts and API keys never go into any of these. The categories are process-wide on
// purpose: every room writes to them, and Qt's logging rules (QT_LOGGING_RULES) act on them as one.
Q_DECLARE_LOGGING_CATEGORY(listenLog)
Q_DECLARE_LOGGING_CATEGORY(keychainLog)
Q_DECLARE_LOGGING_CATEGORY(botLog)
Q_DECLARE_LOGGING_CATEGORY(appLog)
