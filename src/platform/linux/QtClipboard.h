#pragma once

#include "platform/Clipboard.h"
#include "platform/SelectionReader.h"

#include <QObject>

// The CLIPBOARD selection through QClipboard. The change count is a counter of Qt's change
// signal, which fires for our own writes as well as for a new owner elsewhere. What we write
// stays offered for as long as this process runs (with no clipboard manager, it goes when the
// process exits).
//
// Qt's clipboard lives on the main thread, and where another program owns the clipboard, each
// format read is a round trip to that owner that Qt waits for. On X11 another program's
// clipboard is therefore read from a worker over a display connection of its own (X11Selection),
// and the main thread only awaits it; what this process owns, Qt answers at once. Elsewhere a
// snapshot lets the event loop run between formats, so that one slow owner holds up one read at
// a time, not the whole copy.
class QtClipboard : public QObject, public platform::Clipboard {
    Q_OBJECT
public:
    // As long as Qt's own clipboard waits for an owner.
    static constexpr int defaultOwnerTimeoutMs = 5000;
    // `ownerTimeoutMs`: how long another program has for each answer.
    explicit QtClipboard(int ownerTimeoutMs = defaultOwnerTimeoutMs) : ownerTimeoutMs_(ownerTimeoutMs) {}
    QCoro::Task<int> changeCount() override;
    QCoro::Task<void> setString(QString text) override;
    QCoro::Task<std::optional<QString>> string() override;
    QCoro::Task<void> clear() override;
    QCoro::Task<platform::ClipboardContents> snapshot() override;
    QCoro::Task<void> restore(platform::ClipboardContents contents) override;

private:
    // Starts counting changes once an application's clipboard exists.
    class QClipboard* attach();
    // Whether a read goes to a worker: on X11, where another program owns the clipboard.
    static bool readsOffTheMainThread(const class QClipboard* clipboard);
    const int ownerTimeoutMs_;
    bool attached_ = false;
    int changes_ = 0;
};

// The PRIMARY selection: what the user last highlighted, in whatever application.
class PrimarySelectionReader : public platform::SelectionReader {
public:
    QCoro::Task<std::optional<QString>> selectedText() override;
};
