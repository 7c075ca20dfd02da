#include "ui/picker/EngineRowStatus.h"

#include <algorithm>
#include <cmath>
#include <QCoreApplication>

namespace {

using Shows = EngineRowStatus::Shows;

// The download control of an engine that needs files: a bar while one runs, "Ready" once the
// files are there, else the button. The error line stays hidden while a download runs.
EngineRowStatus downloadControl(TranscriptionEngineKind kind, const EngineFacts& facts, bool deletable) {
    EngineRowStatus status;
    if (facts.progress) {
        status.shows = Shows::progress;
        status.fraction = std::clamp(*facts.progress, 0.0, 1.0);
        // Truncated, with a hair of slack so that 0.29 reads 29 and not 28.
        status.percent = int(std::floor(status.fraction * 100 + 1e-9));
        return status;
    }
    status.error = facts.error;
    if (facts.installed) {
        status.shows = Shows::ready;
        status.deletable = deletable;
        return status;
    }
    status.shows = Shows::download;
    const QString size = EngineRowStatusText::downloadSize(kind);
    status.downloadTitle = size.isEmpty() ? QCoreApplication::translate("EngineRowStatus", "Download") : QCoreApplication::translate("EngineRowStatus", "Download · %1").arg(size);
    return status;
}

}  // namespace

QString EngineRowStatusText::downloadSize(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: return QCoreApplication::translate("EngineRowStatus", "from your system");
    // The quantised large-v3-turbo file this build downloads.
    case TranscriptionEngineKind::whisperLarge: return QStringLiteral("574 MB");
    case TranscriptionEngineKind::whisperLocal: return QStringLiteral("488 MB");
    case TranscriptionEngineKind::scribe:
    case TranscriptionEngineKind::whisperCloud:
    case TranscriptionEngineKind::ownServer: break;
    }
    return {};
}

EngineRowStatus engineRowStatus(TranscriptionEngineKind kind, const EngineFacts& facts, bool showsDelete) {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: {
        if (facts.localeSupported && facts.installed) {
            EngineRowStatus ready;
            ready.shows = Shows::ready;
            return ready;
        }
        // The system's language files are never deleted from here.
        EngineFacts missing = facts;
        missing.installed = false;
        return downloadControl(kind, missing, false);
    }
    case TranscriptionEngineKind::whisperLarge:
    case TranscriptionEngineKind::whisperLocal:
        return downloadControl(kind, facts, showsDelete);
    case TranscriptionEngineKind::scribe:
    case TranscriptionEngineKind::whisperCloud: {
        EngineRowStatus status;
        status.shows = facts.keySet ? Shows::ready : Shows::needsKey;
        status.enabled = facts.keySet;
        return status;
    }
    case TranscriptionEngineKind::ownServer: {
        // Pickable whatever its state, so that its address can be set under it.
        EngineRowStatus status;
        status.shows = facts.serverReady ? Shows::ready : facts.serverChecking ? Shows::checking : Shows::notReady;
        if (!facts.serverReady && !facts.serverChecking) status.error = facts.error;
        return status;
    }
    }
    return {};
}
