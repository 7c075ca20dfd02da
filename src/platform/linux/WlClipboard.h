#pragma once

#include "platform/Clipboard.h"
#include "platform/SelectionReader.h"

#include <QByteArray>

// The clipboard of a Wayland compositor that offers data-control (wlroots, KWin), through
// wl-clipboard's wl-copy and wl-paste: they reach the clipboard without a focused window, where
// a QClipboard write is refused by the compositor while Qt reports success. The helpers run
// while the event loop goes on; the tasks finish when they have exited.
//
// The change count moves whenever what the clipboard offers looks different from the last
// reading (its formats and its text), our own writes included. wl-copy offers one format (and
// the usual names of text), so only a snapshot of text alone can be put back whole.
class WlClipboard : public platform::Clipboard {
public:
    QCoro::Task<int> changeCount() override;
    QCoro::Task<void> setString(QString text) override;
    QCoro::Task<std::optional<QString>> string() override;
    QCoro::Task<void> clear() override;
    QCoro::Task<platform::ClipboardContents> snapshot() override;
    QCoro::Task<void> restore(platform::ClipboardContents contents) override;
    bool canRestore(const platform::ClipboardContents& contents) override;

private:
    QCoro::Task<void> noteChange();
    QByteArray last_;
    int changes_ = 0;
};

// The primary selection (what the user last highlighted) through wl-paste --primary (two runs
// at most, awaited).
class WlPrimarySelectionReader : public platform::SelectionReader {
public:
    QCoro::Task<std::optional<QString>> selectedText() override;
};
