/*
 * Keeps clipboard contents and a change counter in memory, and offers them through a coroutine
 * interface that can answer late. Each asynchronous Seam call first awaits answer() and only then
 * touches the fake, so a read sees the state at the time of the answer, not of the call. Tests
 * that use the FakeClipboard directly skip this delay. The Seam shares ownership, so the fake
 * lives as long as either side holds it.
 */
#include "support/FakeClipboard.h"

#include "core/Clock.h"

namespace {

const QString plainText = QStringLiteral("text/plain");

// The seam over the fake: each call answers once the fake's delay has passed.
class Seam : public platform::Clipboard {
public:
    explicit Seam(std::shared_ptr<FakeClipboard> fake) : fake_(std::move(fake)) {}

    QCoro::Task<int> changeCount() override {
        auto answering = answer();
        co_await std::move(answering);
        co_return fake_->changeCount();
    }
    QCoro::Task<void> setString(QString text) override {
        auto answering = answer();
        co_await std::move(answering);
        fake_->setString(text);
    }
    QCoro::Task<std::optional<QString>> string() override {
        auto answering = answer();
        co_await std::move(answering);
        co_return fake_->string();
    }
    QCoro::Task<void> clear() override {
        auto answering = answer();
        co_await std::move(answering);
        fake_->clear();
    }
    QCoro::Task<platform::ClipboardContents> snapshot() override {
        auto answering = answer();
        co_await std::move(answering);
        co_return fake_->snapshot();
    }
    QCoro::Task<void> restore(platform::ClipboardContents contents) override {
        auto answering = answer();
        co_await std::move(answering);
        fake_->restore(contents);
    }
    // Not a coroutine, so it answers at once whatever the delay.
    bool canRestore(const platform::ClipboardContents& contents) override { return fake_->canRestore(contents); }

private:
    QCoro::Task<void> answer() {
        // Without a delay the clock is not touched, so the call completes without a test having to
        // advance it.
        if (fake_->answersAfter <= std::chrono::milliseconds(0)) co_return;
        auto waiting = Clock::shared().sleep(fake_->answersAfter);
        co_await std::move(waiting);
    }
    std::shared_ptr<FakeClipboard> fake_;
};

}  // namespace

std::shared_ptr<platform::Clipboard> FakeClipboard::behindSeam(std::shared_ptr<FakeClipboard> fake) {
    return std::make_shared<Seam>(std::move(fake));
}

void FakeClipboard::setString(const QString& text) {
    // A refused write leaves the change count alone too, which is how a caller can notice it.
    // clear(), restore() and otherProgramWrites() are not affected by the flag.
    if (refusesWrites) return;
    contents.formats = {{plainText, text.toUtf8()}};
    ++changes;
}

std::optional<QString> FakeClipboard::string() {
    for (const auto& [format, bytes] : contents.formats)
        if (format == plainText || format.startsWith(plainText + u';')) return QString::fromUtf8(bytes);
    return std::nullopt;
}

void FakeClipboard::clear() {
    contents = {};
    ++changes;
}

void FakeClipboard::restore(const platform::ClipboardContents& saved) {
    contents = saved;
    // Putting old contents back counts as a new change; the count never returns to its earlier
    // value.
    ++changes;
}

bool FakeClipboard::canRestore(const platform::ClipboardContents& saved) {
    if (!restoresOnlyText) return true;
    // Empty contents pass, since no format is there to object.
    return std::all_of(saved.formats.begin(), saved.formats.end(),
                       [](const auto& format) { return format.first.startsWith(plainText); });
}

void FakeClipboard::otherProgramWrites(const QString& text) {
    contents.formats = {{plainText, text.toUtf8()}};
    ++changes;
}
