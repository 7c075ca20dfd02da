/*
 * Reads and writes the stored engine choice and turns it, with the engines' readiness and the
 * connection state, into one engine for a job. resolve() gathers the facts into Inputs, and pick()
 * decides from those alone, so the same decision can be run over other engines and facts.
 */
#include "engines/TranscriptionSettings.h"

#include "services/NetworkMonitor.h"
#include "core/Settings.h"
#include "engines/MachineProfile.h"
#include "engines/TranscriptionEngineRegistry.h"

TranscriptionSettings::TranscriptionSettings(const TranscriptionEngineRegistry& engines, const NetworkMonitor& network)
    : engines_(engines), network_(network) {}

TranscriptionEngineKind TranscriptionSettings::defaultEngine() {
    const QString stored = Settings::stringValue(QString::fromLatin1(engineKey));
    // An unknown identifier, or a kind this platform lacks, falls through to the recommendation;
    // the stored value is left as it is.
    if (const auto kind = EngineKind::fromIdentifier(stored); kind && EngineKind::supportedHere().contains(*kind))
        return *kind;
    return MachineProfile::current().recommendedEngine();
}

void TranscriptionSettings::setDefaultEngine(TranscriptionEngineKind kind) {
    Settings::setValue(QString::fromLatin1(engineKey), EngineKind::identifier(kind));
}

bool TranscriptionSettings::autoPickLocalForPaste() { return Settings::boolValue(QString::fromLatin1(autoPickKey), true); }

QString TranscriptionSettings::language() { return Settings::stringValue(QString::fromLatin1(languageKey), QStringLiteral("en")); }

bool TranscriptionSettings::anythingReady() const {
    for (auto kind : EngineKind::supportedHere()) {
        TranscriptionEngine* engine = engines_.engine(kind);
        if (engine && engine->isAvailable()) return true;
    }
    return false;
}

TranscriptionEngine* TranscriptionSettings::resolve(TranscriptionContext context) const {
    const TranscriptionEngineRegistry& registry = engines_;
    Inputs inputs{defaultEngine(), EngineKind::supportedHere(),
                  [&registry](TranscriptionEngineKind kind) { return registry.engine(kind); },
                  autoPickLocalForPaste(), network_.isOnline()};
    return pick(context, inputs);
}

TranscriptionEngine* TranscriptionSettings::pick(TranscriptionContext context, const Inputs& in) {
    TranscriptionEngine* chosen = in.engineFor(in.chosen);
    // Set only when the choice is both local and ready, so that preferLocal() puts it ahead of a
    // local engine that comes earlier in the list.
    TranscriptionEngine* readyLocal =
        EngineKind::isLocal(in.chosen) && chosen && chosen->isAvailable() ? chosen : nullptr;

    // The order of in.supported decides between several ready engines.
    auto firstAvailable = [&](bool localOnly) -> TranscriptionEngine* {
        for (auto kind : in.supported) {
            if (localOnly && !EngineKind::isLocal(kind)) continue;
            TranscriptionEngine* engine = in.engineFor(kind);
            if (engine && engine->isAvailable()) return engine;
        }
        return nullptr;
    };
    auto preferLocal = [&]() { return readyLocal ? readyLocal : firstAvailable(true); };

    // With scribe chosen and whisperLocal the only ready local engine, dictation gets
    // whisperLocal, while an online rewrite gets scribe if it is ready. With no local engine
    // ready, the steps below decide.
    if (context == TranscriptionContext::dictate && in.autoPickLocalForPaste)
        if (auto* engine = preferLocal()) return engine;
    if (!in.online)
        if (auto* engine = preferLocal()) return engine;
    if (chosen && chosen->isAvailable()) return chosen;
    if (auto* engine = firstAvailable(false)) return engine;
    // Nothing is ready, so the user's own choice is returned and the caller meets its
    // unavailability.
    if (chosen) return chosen;
    return in.engineFor(TranscriptionEngineKind::scribe);
}
