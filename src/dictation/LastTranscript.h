#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <memory>

class HistoryStore;
class PasteInjector;
namespace platform {
class Clipboard;
}

// The newest entry of the history, pasted at the cursor (the hotkey) or copied (the tray).
// Main thread only; `history` and `injector` must outlive it.
class LastTranscript : public QObject {
    Q_OBJECT
public:
    LastTranscript(const HistoryStore& history, PasteInjector& injector, std::shared_ptr<platform::Clipboard> clipboard,
                   QObject* parent = nullptr);

    // The newest entry's text; empty while the history is.
    QString text() const;
    // Puts it at the cursor with the injector's care for the user's clipboard. False when
    // there is nothing to paste or typing is not allowed.
    bool paste();
    // Puts it on the clipboard, replacing every format there. Nothing when there is none.
    QCoro::Task<void> copy();

signals:
    // Whether there is a last transcript may have changed.
    void changed();
    void copied();

private:
    const HistoryStore& history_;
    PasteInjector& injector_;
    const std::shared_ptr<platform::Clipboard> clipboard_;
};
