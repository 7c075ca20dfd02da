#pragma once

#include <QLoggingCategory>

// Transcripts and API keys never go into any of these.
Q_DECLARE_LOGGING_CATEGORY(listenLog)
Q_DECLARE_LOGGING_CATEGORY(keychainLog)
Q_DECLARE_LOGGING_CATEGORY(botLog)
Q_DECLARE_LOGGING_CATEGORY(appLog)
