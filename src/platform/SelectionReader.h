#pragma once

#include <QString>
#include <optional>

namespace platform {

// The text the user has selected in the focused application (the PRIMARY selection on X11).
// Main thread only; may wait briefly for the owning application to answer.
class SelectionReader {
public:
    virtual ~SelectionReader() = default;
    // The selected text, or nothing when no application offers a selection.
    virtual std::optional<QString> selectedText() = 0;
};

}  // namespace platform
