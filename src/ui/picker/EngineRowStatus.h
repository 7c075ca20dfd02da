#pragma once

#include "engines/TranscriptionEngineKind.h"

#include <QString>
#include <optional>

// What the picker knows of one engine at a moment: its key for a cloud engine, its model files
// for an on-device one.
struct EngineFacts {
    bool keySet = false;
    bool installed = false;
    std::optional<double> progress;  // a download or install under way, 0…1
    QString error;                   // the last failure, empty when none
    bool localeSupported = true;     // the system recogniser has the language
    // The user's own server: it answered its check, or is being asked. Why it is not ready
    // goes in `error`.
    bool serverReady = false;
    bool serverChecking = false;
};

// The right edge of a picker row, worked out from the facts: which control shows and with what.
struct EngineRowStatus {
    enum class Shows { nothing, ready, needsKey, download, progress, checking, notReady };

    Shows shows = Shows::nothing;
    // A cloud engine without its key cannot be picked; it is shown dimmed.
    bool enabled = true;
    QString downloadTitle;  // "Download · 488 MB"
    double fraction = 0;    // the bar, 0…1
    int percent = 0;        // the number beside it
    QString error;          // the line under the control; never while a download runs
    bool deletable = false; // a "Delete" button beside "Ready"

    bool operator==(const EngineRowStatus&) const = default;
};

namespace EngineRowStatusText {
// The size on the download button of each engine that downloads, or empty.
QString downloadSize(TranscriptionEngineKind kind);
}

EngineRowStatus engineRowStatus(TranscriptionEngineKind kind, const EngineFacts& facts, bool showsDelete);
