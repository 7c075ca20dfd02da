/*
 * Turns audio files left in the recordings folder into panel notices, and acts on the user's
 * answer. takeStock fills a queue, nextOffer drains it one notice at a time, and the path inside a
 * notice is what later comes back to transcribe or discard. Both check that path again before
 * touching the file, since it may have gone or point elsewhere by then. transcribe is a coroutine
 * that suspends twice, for the engine and for the word pipeline, and its outcome is again a
 * notice.
 */
#include "app/KeptRecordings.h"

#include "core/Log.h"
#include "text/WordPipeline.h"
#include "engines/TranscriptionEngine.h"
#include "engines/TranscriptionSettings.h"
#include "history/HistoryStore.h"
#include "platform/Clipboard.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>

namespace {

bool isDictation(const QString& tag) { return tag == u"dictate"; }

// Only a recording Susso kept in its own folder, never any other file a notice could name.
bool isKeptRecording(const QString& path) {
    // absolutePath is the folder holding the file, so a file in a subfolder fails: /r/sub/a gives
    // /r/sub, which is not /r. The paths are compared as text, without resolving symbolic links.
    return SussoStorage::keptRecording(path) &&
           QFileInfo(path).absolutePath() == QFileInfo(SussoStorage::recordingsDirectory()).absoluteFilePath();
}

// A recording from today shows its time alone; one from yesterday or earlier shows date and time.
// The day is compared in local time, so the conversion comes first.
QString whenText(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    const QLocale locale;
    if (local.date() == QDate::currentDate()) return locale.toString(local.time(), QLocale::ShortFormat);
    return locale.toString(local, QLocale::ShortFormat);
}

}  // namespace

KeptRecordings::KeptRecordings(HistoryStore& history, const TranscriptionSettings& selection, const WordPipeline& words,
                               platform::Clipboard& clipboard, QObject* parent)
    : QObject(parent), history_(history), selection_(selection), words_(words), clipboard_(clipboard) {}

void KeptRecordings::takeStock() {
    toOffer_ = SussoStorage::takeStockOfRecordings();
    if (!toOffer_.isEmpty()) qCInfo(appLog) << toOffer_.size() << "kept recordings to offer";
}

std::optional<PanelNotice> KeptRecordings::nextOffer() {
    // A file may have gone since stock was taken, so such entries are dropped: with three queued
    // and the first deleted, the second is offered and one stays. Taking an entry out is also what
    // keeps it from being offered twice.
    while (!toOffer_.isEmpty()) {
        const SussoStorage::KeptRecording next = toOffer_.takeFirst();
        if (QFileInfo::exists(next.path)) return offerFor(next);
    }
    return std::nullopt;
}

PanelNotice KeptRecordings::offerFor(const SussoStorage::KeptRecording& recording) {
    const QString when = whenText(recording.recordedAt);
    const QString text =
        recording.unfinished
            ? tr("Susso found an unfinished recording from %1 — transcribe it?").arg(when)
            : tr("Susso kept a recording from %1 that could not be transcribed — transcribe it now?").arg(when);
    return PanelNotice{text, PanelNotice::Action::transcribeRecording, recording.path};
}

QCoro::Task<PanelNotice> KeptRecordings::transcribe(QString path) {
    // The object may be destroyed while the coroutine is suspended; this pointer then turns null.
    QPointer<KeptRecordings> self(this);
    const std::optional<SussoStorage::KeptRecording> kept = SussoStorage::keptRecording(path);
    const QString tag = kept ? kept->tag : QString();
    const bool dictation = isDictation(tag);
    const auto retry = [&path](const QString& why) {
        return PanelNotice{why + u' ' + tr("The recording is still kept."), PanelNotice::Action::tryAgain, path};
    };
    // Trying again after a success ends here too, because the file was removed.
    if (!isKeptRecording(path) || !QFileInfo::exists(path))
        co_return PanelNotice{tr("That recording is no longer there."), std::nullopt, {}};

    TranscriptionEngine* engine =
        selection_.resolve(dictation ? TranscriptionContext::dictate : TranscriptionContext::listen);
    if (!engine || !engine->isAvailable())
        co_return retry(tr("Nothing can hear it yet. Pick an engine in Settings ▸ Transcription."));
    // Read before the first suspension, so the engine pointer isn't used once the wait is over.
    const TranscriptionEngineKind kind = engine->id();
    // Held in a local before awaiting, for the g++ 12 reason given in
    // MicrophonePermission::request.
    auto transcribing = engine->transcribe(path, TranscriptionSettings::language());
    const Result<QString> raw = co_await std::move(transcribing);
    // No member may be touched after this point if the object is gone; the empty notice just ends
    // the coroutine, and the file stays.
    if (!self) co_return PanelNotice{};
    if (!raw) co_return retry(raw.error().message);
    auto tidying = words_.process(*raw, kind);
    const QString tidied = co_await std::move(tidying);
    if (!self) co_return PanelNotice{};
    const QString text = tidied.trimmed();

    // Reached only once the engine has succeeded, so a recording without words is deleted as well.
    QFile::remove(path);
    if (text.isEmpty()) co_return PanelNotice{tr("The recording held no words; it is gone now."), std::nullopt, {}};
    const double seconds = kept ? kept->seconds : 0;
    history_.add(HistoryEntry::make(text, seconds, 1,
                                                  dictation ? HistoryEntry::Source::dictate : HistoryEntry::Source::listen,
                                                  EngineKind::identifier(kind)));
    qCInfo(appLog) << "a kept recording was transcribed into the history";
    if (dictation) {
        clipboard_.setString(text);
        co_return PanelNotice{tr("Transcribed: the words are in History and on the clipboard."), std::nullopt, {}};
    }
    co_return PanelNotice{tr("Transcribed: the words are in History."), std::nullopt, {}};
}

void KeptRecordings::discard(const QString& path) {
    if (!isKeptRecording(path)) return;
    QFile::remove(path);
    qCInfo(appLog) << "a kept recording was discarded";
}
