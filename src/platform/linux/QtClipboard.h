#pragma once

#include "platform/Clipboard.h"
#include "platform/SelectionReader.h"

#include <QObject>

// The CLIPBOARD selection through QClipboard. The change count is a counter of Qt's change
// signal, which fires for our own writes as well as for a new owner elsewhere. What we write
// stays offered for as long as this process runs (with no clipboard manager, it goes when the
// process exits).
class QtClipboard : public QObject, public platform::Clipboard {
    Q_OBJECT
public:
    int changeCount() override;
    void setString(const QString& text) override;
    std::optional<QString> string() override;
    void clear() override;
    platform::ClipboardContents snapshot() override;
    void restore(const platform::ClipboardContents& contents) override;

private:
    // Starts counting changes once an application's clipboard exists.
    class QClipboard* attach();
    bool attached_ = false;
    int changes_ = 0;
};

// The PRIMARY selection: what the user last highlighted, in whatever application.
class PrimarySelectionReader : public platform::SelectionReader {
public:
    std::optional<QString> selectedText() override;
};
