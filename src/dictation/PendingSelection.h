#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

// The highlighted text of one hold, read while the hold goes on: reading it may wait on the
// application that owns it, and the recording must not wait with it. It settles once.
class PendingSelection : public QObject {
    Q_OBJECT
public:
    bool isSettled() const { return settled_; }
    void settle(std::optional<QString> text);
    // The text once it has settled; nothing when no application offered text.
    QCoro::Task<std::optional<QString>> text();

signals:
    void settled();

private:
    bool settled_ = false;
    std::optional<QString> text_;
};
