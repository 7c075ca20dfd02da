#pragma once

#include "engines/EngineChoice.h"
#include "engines/TranscriptionEngine.h"

#include <QList>
#include <functional>

class NetworkMonitor;
class TranscriptionEngineRegistry;

// The user's engine choice and the pick of an engine for each job. Holds no state of its own:
// every call reads the settings, and the pick the engines and the connectivity it was built
// with, afresh. The settings alone are read through the static members. Main thread only.
class TranscriptionSettings : public EngineChoice {
public:
    static constexpr auto engineKey = "transcriptionEngine";
    static constexpr auto autoPickKey = "autoPickLocalForPaste";
    static constexpr auto languageKey = "transcribeLanguage";

    // Both must outlive this.
    TranscriptionSettings(const TranscriptionEngineRegistry& engines, const NetworkMonitor& network);

    // The stored engine when it names a supported kind, else the one recommended for this computer.
    static TranscriptionEngineKind defaultEngine();
    static void setDefaultEngine(TranscriptionEngineKind kind);
    static bool autoPickLocalForPaste();
    // The language setting as stored ("en" when absent).
    static QString language();

    // The engines the pick chooses from.
    const TranscriptionEngineRegistry& engines() const { return engines_; }
    // Some supported engine can transcribe now.
    bool anythingReady() const override;
    // The engine for a job. Always an engine, which may not be available.
    TranscriptionEngine* resolve(TranscriptionContext context) const override;

    // The pick itself, over whatever engines and facts it is given.
    struct Inputs {
        TranscriptionEngineKind chosen;
        QList<TranscriptionEngineKind> supported;
        std::function<TranscriptionEngine*(TranscriptionEngineKind)> engineFor;
        bool autoPickLocalForPaste = true;
        bool online = true;
    };
    static TranscriptionEngine* pick(TranscriptionContext context, const Inputs& inputs);

private:
    const TranscriptionEngineRegistry& engines_;
    const NetworkMonitor& network_;
};
