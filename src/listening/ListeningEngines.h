#pragma once

#include "engines/TranscriptionEngine.h"
#include "listening/ListenMode.h"

#include <QString>

class TranscriptionSettings;

// What a listening session asks of the engines and of Settings. Each answer is asked for afresh
// when it is needed, so a change in Settings counts from the next chunk.
class ListeningEngines {
public:
    virtual ~ListeningEngines() = default;
    // The engine for the next chunk; it may not be available.
    virtual TranscriptionEngine* forChunks() const = 0;
    // The engine chosen in Settings, which hears a live take again once the user stops (unless
    // it is System speech itself); null when there is none.
    virtual TranscriptionEngine* chosen() const = 0;
    // The listen mode that can run now.
    virtual ListenMode mode() const = 0;
    // Seconds to the next chunk cut.
    virtual double chunkInterval() const = 0;
    // The language code passed to the engines.
    virtual QString language() const = 0;
};

// The answers of the app's engine pick and the stored listen mode and language. Tests derive
// from it to hand the session engines of their own.
class SettingsListeningEngines : public ListeningEngines {
public:
    // `selection` must outlive this.
    explicit SettingsListeningEngines(const TranscriptionSettings& selection) : selection_(selection) {}

    TranscriptionEngine* forChunks() const override;
    TranscriptionEngine* chosen() const override;
    ListenMode mode() const override;
    double chunkInterval() const override;
    QString language() const override;

private:
    const TranscriptionSettings& selection_;
};
