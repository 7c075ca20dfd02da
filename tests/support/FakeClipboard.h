#pragma once

#include "platform/Clipboard.h"
#include "platform/SelectionReader.h"

#include <chrono>
#include <memory>

// A clipboard in memory. Every write, ours or another program's, moves the change count.
// behindSeam() offers it as the desktop's clipboard; the test reads and writes it directly, at once.
class FakeClipboard {
public:
    // The desktop's clipboard over `fake`.
    static std::shared_ptr<platform::Clipboard> behindSeam(std::shared_ptr<FakeClipboard> fake);

    int changeCount() { return changes; }
    void setString(const QString& text);
    std::optional<QString> string();
    void clear();
    platform::ClipboardContents snapshot() { return contents; }
    void restore(const platform::ClipboardContents& saved);
    bool canRestore(const platform::ClipboardContents& saved);

    // Another program takes the clipboard.
    void otherProgramWrites(const QString& text);

    platform::ClipboardContents contents;
    int changes = 0;
    // A desktop that drops our writes while saying nothing.
    bool refusesWrites = false;
    // A clipboard that can put back plain text only.
    bool restoresOnlyText = false;
    // A clipboard behind a slow owner or helper: each call through the seam answers this long
    // after it was made (on the installed clock), and a write lands when it answers.
    std::chrono::milliseconds answersAfter{0};
};

// The selection of the focused application, as a test sets it.
class FakeSelectionReader : public platform::SelectionReader {
public:
    QCoro::Task<std::optional<QString>> selectedText() override {
        ++reads;
        co_return selection;
    }
    std::optional<QString> selection;
    int reads = 0;
};
