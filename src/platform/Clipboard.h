#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace platform {

// A deep copy of the clipboard: every format it offered with its data, in order.
struct ClipboardContents {
    QList<std::pair<QString, QByteArray>> formats;  // MIME type, data
    bool isEmpty() const { return formats.isEmpty(); }
    bool operator==(const ClipboardContents&) const = default;
};

// The desktop's clipboard (the CLIPBOARD selection on X11). Main thread only.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Moves with every change of the clipboard's owner or contents, ours included; callers
    // compare two readings to learn whether anything wrote in between.
    virtual int changeCount() = 0;
    // Replaces the contents with one plain string.
    virtual void setString(const QString& text) = 0;
    // The plain string on the clipboard, or nothing when it holds no text.
    virtual std::optional<QString> string() = 0;
    virtual void clear() = 0;
    virtual ClipboardContents snapshot() = 0;
    // Replaces the contents with a snapshot (an empty one leaves the clipboard empty).
    virtual void restore(const ClipboardContents& contents) = 0;
    // Whether restore() can put every format of `contents` back; where it cannot, a caller that
    // would borrow the clipboard leaves it alone.
    virtual bool canRestore(const ClipboardContents&) { return true; }
};

}  // namespace platform
