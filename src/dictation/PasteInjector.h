#pragma once

#include "dictation/AppRules.h"
#include "dictation/TypingGate.h"
#include "platform/Clipboard.h"
#include "platform/SyntheticInput.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>

// Puts finished text at the text cursor of the focused application: pasted through the
// clipboard with Ctrl+V (the user's clipboard saved first and put back shortly after), or typed
// key by key. The focused program's rule (AppRules: terminals by default) chooses the paste
// keys, or typing, and what follows a dictation's words.
// One instance serves the whole program; main thread only.
class PasteInjector : public QObject {
    Q_OBJECT
public:
    enum class Mode { paste, type };
    static inline constexpr auto modeKey = "pasteInjectMode";
    // After the clipboard is written, before Ctrl+V: the target must see the new contents.
    static constexpr std::chrono::milliseconds beforePaste{35};
    // After Ctrl+V, before the user's clipboard comes back: the target reads it meanwhile.
    static constexpr std::chrono::milliseconds beforeRestore{250};

    // Pastes through `clipboard` and presses or types with `input`; both are kept alive by
    // the work handed to other threads. Keystrokes go out while `typing` allows them; it must
    // outlive the injector.
    PasteInjector(std::shared_ptr<platform::Clipboard> clipboard, std::shared_ptr<platform::SyntheticInput> input,
                  TypingGate& typing, QObject* parent = nullptr);

    // Whether the focused program's rule may add to the words: a space after them, Enter after
    // them (a dictation's words, not a rewrite's).
    enum class Ending { none, byRule };

    // "type" in the setting types; absent, "paste" or anything else pastes.
    static Mode defaultMode();

    // Starts putting `text` at the cursor and returns before the keystrokes arrive. False when
    // nothing was done: empty text, or keystrokes not allowed (then the prompt is asked for).
    // The focused program's rule, where one applies, chooses the way in over `mode`.
    bool inject(const QString& text, std::optional<Mode> mode = std::nullopt, Ending ending = Ending::none);

    // The rule of the program that has the keyboard focus now, if any. The desktop is asked on
    // a worker: it may run a helper program.
    QCoro::Task<std::optional<AppRule>> focusedRule() const;

    // A paste whose restore is still to come.
    bool hasPendingRestore() const { return pendingRestore_.has_value(); }
    // The class of the window the last words went to; empty before any, or where the desktop
    // does not say.
    QString lastWindowClass() const { return lastWindowClass_; }

signals:
    // One injection ended: typed, or pasted and the clipboard dealt with. A paste that a newer
    // one took over ends without this.
    void finished();
    // The desktop did not let the paste keys go out: the words wait on the clipboard, and this
    // sentence says so and why.
    void pasteRefused(const QString& message);

private:
    // The clipboard is worked one step at a time: a paste that a newer one took over finishes
    // the step it is in (a write, a read, a restore) before the newer one starts its own, so
    // two writes never race. The turn is taken when waitForClipboard() finishes and given back
    // by the guard.
    class ClipboardTurn;
    QCoro::Task<void> waitForClipboard();
    void endClipboardTurn();

    QCoro::Task<void> paste(QString text, platform::SyntheticInput::Chord keys, quint64 job, bool enter);
    QCoro::Task<void> type(QString text, bool enter = false);

    const std::shared_ptr<platform::Clipboard> clipboard_;
    const std::shared_ptr<platform::SyntheticInput> input_;
    TypingGate& typing_;
    bool clipboardBusy_ = false;
    QList<std::coroutine_handle<>> clipboardWaiters_;
    // The user's clipboard from before the first paste of a burst, until it is put back.
    std::optional<platform::ClipboardContents> pendingRestore_;
    quint64 pasteJob_ = 0;
    QString lastWindowClass_;
};
