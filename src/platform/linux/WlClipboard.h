#pragma once

#include "platform/Clipboard.h"
#include "platform/SelectionReader.h"

#include <QByteArray>

// The clipboard of a Wayland compositor that offers data-control (wlroots, KWin), through
// wl-clipboard's wl-copy and wl-paste: they reach the clipboard without a focused window, where
// a QClipboard write is refused by the compositor while Qt reports success.
//
// The change count moves whenever what the clipboard offers looks different from the last
// reading (its formats and its text), our own writes included. wl-copy offers one format (and
// the usual names of text), so only a snapshot of text alone can be put back whole.
class WlClipboard : public platform::Clipboard {
public:
    int changeCount() override;
    void setString(const QString& text) override;
    std::optional<QString> string() override;
    void clear() override;
    platform::ClipboardContents snapshot() override;
    void restore(const platform::ClipboardContents& contents) override;
    bool canRestore(const platform::ClipboardContents& contents) override;

private:
    QByteArray fingerprint();
    void noteChange();
    QByteArray last_;
    int changes_ = 0;
};

// The primary selection (what the user last highlighted) through wl-paste --primary.
class WlPrimarySelectionReader : public platform::SelectionReader {
public:
    std::optional<QString> selectedText() override;
};
