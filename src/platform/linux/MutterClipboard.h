#pragma once

#include "platform/Clipboard.h"

#include <memory>

class MutterSession;

// GNOME's clipboard, through mutter's remote desktop sessions: no window or focus needed.
// `session` offers what Susso writes and serves it to whoever pastes, every format of it, for
// as long as Susso runs; `reader` reads the clipboard, our own offer included (mutter refuses
// a session's read of its own offer), so a write is checked by reading it back as another
// program would.
//
// The session's calls wait on D-Bus and on the clipboard's owner: they run on the blocking
// pool, one after another in the session, and the tasks finish when they have answered.
//
// The change count is the number of owner changes mutter reported, ours included.
class MutterClipboard : public platform::Clipboard {
public:
    MutterClipboard(std::shared_ptr<MutterSession> session, std::shared_ptr<MutterSession> reader);
    QCoro::Task<int> changeCount() override;
    QCoro::Task<void> setString(QString text) override;
    QCoro::Task<std::optional<QString>> string() override;
    QCoro::Task<void> clear() override;
    QCoro::Task<platform::ClipboardContents> snapshot() override;
    QCoro::Task<void> restore(platform::ClipboardContents contents) override;

private:
    std::shared_ptr<MutterSession> session_;
    std::shared_ptr<MutterSession> reader_;
    // Shared with the calls on the pool, which may outlive this object.
    std::shared_ptr<int> lastCount_ = std::make_shared<int>(0);
};
