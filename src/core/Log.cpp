/*
 * Defines the logging categories; runTranscribeCommand mutes keychain warnings by that category's
 * name.
 */
#include "core/Log.h"

Q_LOGGING_CATEGORY(listenLog, "com.orvane.susso.listen")
Q_LOGGING_CATEGORY(keychainLog, "com.orvane.susso.keychain")
Q_LOGGING_CATEGORY(botLog, "com.orvane.susso.bot")
Q_LOGGING_CATEGORY(appLog, "com.orvane.susso.app")
