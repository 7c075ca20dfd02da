/*
 * Hands the desktop's speech recognizer to SystemRecognizer for process-wide use.
 */
#include "app/ProcessBindings.h"

#include "engines/SystemRecognizer.h"
#include "platform/Desktop.h"

void bindProcessWideServices(const platform::Desktop& desktop) { SystemRecognizer::bind(desktop.recognizer); }
