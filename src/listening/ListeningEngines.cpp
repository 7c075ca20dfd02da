/*
 * Answers a listening session by passing its questions on to the engine selection and Settings,
 * keeping no answer of its own.
 */
#include "listening/ListeningEngines.h"

#include "engines/TranscriptionEngineRegistry.h"
#include "engines/TranscriptionSettings.h"

TranscriptionEngine* SettingsListeningEngines::forChunks() const {
    return selection_.resolve(TranscriptionContext::listen);
}

TranscriptionEngine* SettingsListeningEngines::chosen() const {
    // Looks up the default engine directly, without the resolve step forChunks uses, so a second
    // pass goes to that engine or to none.
    return selection_.engines().engine(TranscriptionSettings::defaultEngine());
}

ListenMode SettingsListeningEngines::mode() const { return ListenModes::effective(selection_.engines().systemSpeech()); }

double SettingsListeningEngines::chunkInterval() const {
    return ListenModes::chunkInterval(selection_.engines().systemSpeech());
}

QString SettingsListeningEngines::language() const { return TranscriptionSettings::language(); }
