#include "dictation/SelectedText.h"

#include "core/BlockingPool.h"
#include "core/Clock.h"
#include "dictation/AppRules.h"
#include "platform/Clipboard.h"
#include "platform/SelectionReader.h"
#include "platform/SyntheticInput.h"

#include <QCoroFuture>
#include <QtConcurrent>

using namespace std::chrono_literals;

namespace SelectedText {

QCoro::Task<std::optional<QString>> highlighted(platform::SelectionReader& reader) {
    auto reading = reader.selectedText();
    std::optional<QString> text = co_await std::move(reading);
    if (text && text->isEmpty()) co_return std::nullopt;
    co_return text;
}

QCoro::Task<std::optional<QString>> copied(std::shared_ptr<platform::Clipboard> clipboard,
                                           std::shared_ptr<platform::SyntheticInput> input) {
    if (!clipboard || !input) co_return std::nullopt;
    // Asking the desktop which window has the focus may run a helper program: not here.
    QFuture<QString> asking = QtConcurrent::run(&blockingPool(), [input] { return input->focusedWindowClass(); });
    const QString focused = co_await asking;
    // The copy keys go with the program's paste keys. Where the words are typed there may be no
    // copy shortcut at all: a terminal would take Ctrl+C as an interrupt.
    const std::optional<AppRule> rule = AppRules::forWindow(focused);
    const std::optional<platform::SyntheticInput::Chord> chord =
        rule ? AppRules::chordFor(rule->insert) : platform::SyntheticInput::Chord::control;
    if (!chord) co_return std::nullopt;
    const platform::SyntheticInput::Chord keys = *chord;

    auto copying = clipboard->snapshot();
    const platform::ClipboardContents saved = co_await std::move(copying);
    auto counting = clipboard->changeCount();
    const int before = co_await std::move(counting);
    QFuture<void> pressing = QtConcurrent::run(&blockingPool(), [input, keys] { input->pressCopy(keys); });
    co_await pressing;

    Clock& clock = Clock::shared();
    const auto deadline = clock.now() + 250ms;
    std::optional<QString> text;
    bool copied = false;
    for (;;) {
        auto pause = clock.sleep(15ms);
        co_await std::move(pause);
        auto recounting = clipboard->changeCount();
        const int now = co_await std::move(recounting);
        if (now != before) {
            copied = true;
            auto reading = clipboard->string();
            text = co_await std::move(reading);
            break;
        }
        if (clock.now() >= deadline) break;
    }
    if (!copied) {
        // A copy can land after the last look: the clipboard is put back all the same.
        auto recounting = clipboard->changeCount();
        const int now = co_await std::move(recounting);
        copied = now != before;
    }
    if (copied) {
        auto restoring = clipboard->restore(saved);
        co_await std::move(restoring);
    }
    if (text && text->isEmpty()) text.reset();
    co_return text;
}

}  // namespace SelectedText
