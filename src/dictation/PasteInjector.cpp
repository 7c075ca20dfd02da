#include "dictation/PasteInjector.h"

#include "core/BlockingPool.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Settings.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent>

using Chord = platform::SyntheticInput::Chord;

PasteInjector::PasteInjector(std::shared_ptr<platform::Clipboard> clipboard, std::shared_ptr<platform::SyntheticInput> input,
                             TypingGate& typing, QObject* parent)
    : QObject(parent), clipboard_(std::move(clipboard)), input_(std::move(input)), typing_(typing) {}

PasteInjector::Mode PasteInjector::defaultMode() {
    return Settings::stringValue(QString::fromLatin1(modeKey)) == u"type" ? Mode::type : Mode::paste;
}

bool PasteInjector::inject(const QString& text, std::optional<Mode> mode, Ending ending) {
    if (text.isEmpty()) return false;
    if (!typing_.isTrusted()) {
        typing_.askAgain();
        return false;
    }
    Mode chosen = mode.value_or(defaultMode());
    platform::SyntheticInput& input = *input_;
    lastWindowClass_ = input.focusedWindowClass().trimmed().toLower();
    const std::optional<AppRule> rule = AppRules::forWindow(lastWindowClass_);
    Chord keys = Chord::control;
    if (rule) {
        const std::optional<Chord> chord = AppRules::chordFor(rule->insert);
        chosen = chord ? Mode::paste : Mode::type;
        keys = chord.value_or(Chord::control);
    }
    if (!input.canPaste()) chosen = Mode::type;
    if (chosen == Mode::type && !input.canType() && input.canPaste()) chosen = Mode::paste;
    const bool byRule = rule && ending == Ending::byRule;
    const QString words = byRule && rule->trailingSpace ? text + u' ' : text;
    const bool enter = byRule && rule->enter;
    if (chosen == Mode::type)
        type(words, enter);
    else
        paste(words, keys, ++pasteJob_, enter);
    return true;
}

QCoro::Task<std::optional<AppRule>> PasteInjector::focusedRule() const {
    const std::shared_ptr<platform::SyntheticInput> input = input_;
    QFuture<QString> asking = QtConcurrent::run(&blockingPool(), [input] { return input->focusedWindowClass(); });
    const QString focused = co_await asking;
    co_return AppRules::forWindow(focused);
}

// Holds the clipboard's turn and gives it back when it goes, or at release().
class PasteInjector::ClipboardTurn {
public:
    explicit ClipboardTurn(PasteInjector* owner) : owner_(owner) {}
    ClipboardTurn(const ClipboardTurn&) = delete;
    ClipboardTurn& operator=(const ClipboardTurn&) = delete;
    ~ClipboardTurn() { release(); }
    void release() {
        if (owner_) owner_->endClipboardTurn();
        owner_ = nullptr;
    }

private:
    QPointer<PasteInjector> owner_;
};

QCoro::Task<void> PasteInjector::waitForClipboard() {
    struct TurnGivenBack {
        PasteInjector* owner;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { owner->clipboardWaiters_.append(waiter); }
        void await_resume() const noexcept {}
    };
    while (clipboardBusy_) co_await TurnGivenBack{this};
    clipboardBusy_ = true;
}

// The next waiter runs from the event loop, not inside the step that just ended. Waiters left
// when the injector goes are never resumed: their pastes end with it.
void PasteInjector::endClipboardTurn() {
    clipboardBusy_ = false;
    if (clipboardWaiters_.isEmpty()) return;
    const std::coroutine_handle<> next = clipboardWaiters_.takeFirst();
    QMetaObject::invokeMethod(this, [next] { next.resume(); }, Qt::QueuedConnection);
}

QCoro::Task<void> PasteInjector::paste(QString text, Chord keys, quint64 job, bool enter) {
    const std::shared_ptr<platform::Clipboard> clipboard = clipboard_;
    const std::shared_ptr<platform::SyntheticInput> input = input_;
    if (!clipboard || !input) co_return;
    QPointer<PasteInjector> self(this);
    const auto current = [&] { return self && job == pasteJob_; };
    int expected = 0;
    {
        auto waiting = waitForClipboard();
        co_await std::move(waiting);
        if (!self) co_return;
        ClipboardTurn turn(this);
        if (!current()) co_return;
        // An earlier paste of a burst has not put the clipboard back yet: the clipboard holds
        // its text, and what it saved is still the user's.
        if (!pendingRestore_) {
            auto copying = clipboard->snapshot();
            platform::ClipboardContents saved = co_await std::move(copying);
            if (!current()) co_return;
            if (!clipboard->canRestore(saved)) {
                // The user's clipboard could not be put back whole: the words are typed instead.
                qCDebug(appLog) << "injection: the clipboard can't be put back whole; typing";
                turn.release();
                auto typing = type(text, enter);
                co_await std::move(typing);
                co_return;
            }
            pendingRestore_ = std::move(saved);
        }
        auto writing = clipboard->setString(text);
        co_await std::move(writing);
        if (!current()) co_return;
        auto reading = clipboard->string();
        const std::optional<QString> written = co_await std::move(reading);
        if (!current()) co_return;
        if (written != text) {
            // The desktop refused the write: a paste now would put something else at the cursor.
            qCWarning(appLog) << "injection: the clipboard did not take the words; typing them instead";
            auto restoring = clipboard->restore(*pendingRestore_);
            co_await std::move(restoring);
            if (!self) co_return;
            pendingRestore_.reset();
            turn.release();
            auto typing = type(text, enter);
            co_await std::move(typing);
            co_return;
        }
        auto counting = clipboard->changeCount();
        expected = co_await std::move(counting);
        if (!current()) co_return;
    }

    auto settling = Clock::shared().sleep(beforePaste);
    co_await std::move(settling);
    if (!current()) co_return;
    // The keystrokes may wait for a held modifier to be let go: off the main thread.
    QFuture<Result<void>> pressing = QtConcurrent::run(&blockingPool(), [input, keys] { return input->paste(keys); });
    const Result<void> pressed = co_await pressing;
    if (!current()) co_return;
    if (!pressed) {
        // Nothing was pasted: the words stay on the clipboard for the user to paste.
        qCWarning(appLog).noquote() << "injection: the paste keys did not go out, the words stay on the clipboard:"
                                    << pressed.error().message;
        pendingRestore_.reset();
        emit pasteRefused(tr("%1 Your words are on the clipboard: paste them with Ctrl+V.")
                              .arg(pressed.error().message));
        emit finished();
        co_return;
    }
    qCDebug(appLog) << "injection: paste keys sent";

    auto reading = Clock::shared().sleep(beforeRestore);
    co_await std::move(reading);
    // Enter goes once the target has had the time to read the clipboard, or it would come
    // before the words; a newer paste meanwhile does not take it away.
    if (enter && self) {
        QFuture<Result<void>> entering = QtConcurrent::run(&blockingPool(), [input] { return input->pressEnter(); });
        const Result<void> entered = co_await entering;
        if (!entered) qCWarning(appLog).noquote() << "injection: Enter did not go out:" << entered.error().message;
    }
    if (!current()) co_return;
    auto waiting = waitForClipboard();
    co_await std::move(waiting);
    if (!self) co_return;
    ClipboardTurn turn(this);
    if (!current()) co_return;
    // Someone wrote to the clipboard after the paste: theirs stays.
    auto counting = clipboard->changeCount();
    const int now = co_await std::move(counting);
    if (!current()) co_return;
    if (now == expected) {
        // Once begun, the restore is this paste's to finish, even if a newer one comes
        // meanwhile: that one waits for its turn and then finds the user's clipboard back.
        auto restoring = clipboard->restore(*pendingRestore_);
        co_await std::move(restoring);
        if (!self) co_return;
    }
    pendingRestore_.reset();
    qCDebug(appLog) << "injection: clipboard dealt with";
    emit finished();
}

QCoro::Task<void> PasteInjector::type(QString text, bool enter) {
    const std::shared_ptr<platform::SyntheticInput> input = input_;
    if (!input) co_return;
    QPointer<PasteInjector> self(this);
    // Typing blocks for as long as the keystrokes take; the focused window may be ours.
    QFuture<Result<void>> typing = QtConcurrent::run(&blockingPool(), [input, text, enter]() -> Result<void> {
        Result<void> typed = input->typeText(text);
        if (typed && enter) typed = input->pressEnter();
        return typed;
    });
    const Result<void> typed = co_await typing;
    if (!typed)
        qCWarning(appLog) << "typing at the cursor stopped early";
    else
        qCDebug(appLog) << "injection: typed";
    if (self) emit finished();
}
