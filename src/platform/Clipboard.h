#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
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
//
// Every call is a task: reaching the clipboard may mean asking its owner, another program, for
// its data, or running a helper program, and the main thread must not wait on either. A task
// may finish before it is first awaited (a clipboard of this process answers at once). Calls a
// caller makes one after another reach the clipboard in that order only if each is awaited
// before the next is made. Arguments are taken by value: a task outlives the call.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Moves with every change of the clipboard's owner or contents, ours included; callers
    // compare two readings to learn whether anything wrote in between.
    virtual QCoro::Task<int> changeCount() = 0;
    // Replaces the contents with one plain string.
    virtual QCoro::Task<void> setString(QString text) = 0;
    // The plain string on the clipboard, or nothing when it holds no text.
    virtual QCoro::Task<std::optional<QString>> string() = 0;
    virtual QCoro::Task<void> clear() = 0;
    virtual QCoro::Task<ClipboardContents> snapshot() = 0;
    // Replaces the contents with a snapshot (an empty one leaves the clipboard empty).
    virtual QCoro::Task<void> restore(ClipboardContents contents) = 0;
    // Whether restore() can put every format of `contents` back; where it cannot, a caller that
    // would borrow the clipboard leaves it alone. Answers at once.
    virtual bool canRestore(const ClipboardContents&) { return true; }
};

}  // namespace platform
