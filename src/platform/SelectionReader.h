#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace platform {

// The text the user has selected in the focused application (the PRIMARY selection on X11).
// Main thread only. Reading it means asking the application that owns it, which may be slow
// to answer or never answer: the read is a task, and the main thread never waits on it.
class SelectionReader {
public:
    virtual ~SelectionReader() = default;
    // The selected text, or nothing when no application offers a selection.
    virtual QCoro::Task<std::optional<QString>> selectedText() = 0;
};

}  // namespace platform
