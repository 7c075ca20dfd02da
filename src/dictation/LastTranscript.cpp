/*
 * Reads the first history entry afresh on each request, keeping no copy, and passes history
 * changes on as changed().
 */
#include "dictation/LastTranscript.h"

#include "dictation/PasteInjector.h"
#include "history/HistoryStore.h"
#include "platform/Clipboard.h"

#include <QPointer>

LastTranscript::LastTranscript(const HistoryStore& history, PasteInjector& injector,
                               std::shared_ptr<platform::Clipboard> clipboard, QObject* parent)
    : QObject(parent), history_(history), injector_(injector), clipboard_(std::move(clipboard)) {
    connect(&history_, &HistoryStore::entriesChanged, this, &LastTranscript::changed);
}

QString LastTranscript::text() const {
    const auto& entries = history_.entries();
    // An entry of nothing but whitespace comes out empty too.
    return entries.isEmpty() ? QString() : entries.first().text.trimmed();
}

bool LastTranscript::paste() { return injector_.inject(text()); }

QCoro::Task<void> LastTranscript::copy() {
    QPointer<LastTranscript> self(this);
    // Taken before the wait, so a newer entry cannot change what is written.
    const QString words = text();
    if (words.isEmpty() || !clipboard_) co_return;
    auto writing = clipboard_->setString(words);
    co_await std::move(writing);
    // The object may have gone during the write.
    if (self) emit copied();
}
