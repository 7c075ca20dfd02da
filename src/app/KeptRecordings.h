#pragma once

#include "core/Error.h"
#include "ui/panel/PanelNotice.h"
#include "services/SussoStorage.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

class HistoryStore;
class TranscriptionSettings;
namespace platform { class Clipboard; }

// The recordings Susso kept rather than lose: takes an engine failed on and takes an earlier
// run left unfinished. Each is offered to the user once per start, one at a time, oldest
// first; transcribing one saves its words to the history (a dictation's also go on the
// clipboard), discarding one deletes it. Main thread only.
class WordPipeline;

class KeptRecordings : public QObject {
    Q_OBJECT
public:
    // Transcribed recordings are saved to `history`; `selection` picks their engine and `words`
    // makes their words what the user gets; a dictation's words also go on `clipboard`. All must outlive it.
    KeptRecordings(HistoryStore& history, const TranscriptionSettings& selection, const WordPipeline& words,
                   platform::Clipboard& clipboard, QObject* parent = nullptr);

    // At launch, before anything records: what earlier runs kept.
    void takeStock();
    // The notice for the next recording to offer; nothing when none is left.
    std::optional<PanelNotice> nextOffer();

    // Sends a kept recording to the engine for its job (dictation or listening) as resolved
    // now; on success its words are in the history and the file is gone. Answers the notice
    // that says how it went (with "Try again" when it failed; the file then stays).
    QCoro::Task<PanelNotice> transcribe(QString path);
    void discard(const QString& path);

    static PanelNotice offerFor(const SussoStorage::KeptRecording& recording);

private:
    HistoryStore& history_;
    const TranscriptionSettings& selection_;
    const WordPipeline& words_;
    platform::Clipboard& clipboard_;
    QList<SussoStorage::KeptRecording> toOffer_;
};
