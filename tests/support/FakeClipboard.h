#pragma once

#include "platform/Clipboard.h"
#include "platform/SelectionReader.h"

// A clipboard in memory. Every write, ours or another program's, moves the change count.
class FakeClipboard : public platform::Clipboard {
public:
    static FakeClipboard& install();

    int changeCount() override { return changes; }
    void setString(const QString& text) override;
    std::optional<QString> string() override;
    void clear() override;
    platform::ClipboardContents snapshot() override { return contents; }
    void restore(const platform::ClipboardContents& saved) override;
    bool canRestore(const platform::ClipboardContents& saved) override;

    // Another program takes the clipboard.
    void otherProgramWrites(const QString& text);

    platform::ClipboardContents contents;
    int changes = 0;
    // A desktop that drops our writes while saying nothing.
    bool refusesWrites = false;
    // A clipboard that can put back plain text only.
    bool restoresOnlyText = false;
};

// The selection of the focused application, as a test sets it.
class FakeSelectionReader : public platform::SelectionReader {
public:
    static FakeSelectionReader& install();
    std::optional<QString> selectedText() override {
        ++reads;
        return selection;
    }
    std::optional<QString> selection;
    int reads = 0;
};
