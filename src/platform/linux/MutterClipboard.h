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
// The change count is the number of owner changes mutter reported, ours included.
class MutterClipboard : public platform::Clipboard {
public:
    MutterClipboard(std::shared_ptr<MutterSession> session, std::shared_ptr<MutterSession> reader);
    int changeCount() override;
    void setString(const QString& text) override;
    std::optional<QString> string() override;
    void clear() override;
    platform::ClipboardContents snapshot() override;
    void restore(const platform::ClipboardContents& contents) override;

private:
    QStringList offeredTypes();
    std::shared_ptr<MutterSession> session_;
    std::shared_ptr<MutterSession> reader_;
    int lastCount_ = 0;
};
