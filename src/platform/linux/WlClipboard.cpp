/*
 * Reads and writes the Wayland clipboard by running wl-copy and wl-paste and awaiting each run. A
 * read first lists the offered types, then fetches the text or, for a snapshot, each format in
 * turn. Changes are noticed only when changeCount() is called: it compares a fingerprint of the
 * clipboard with last_. Our own writes end in noteChange(), which counts them and renews last_, so
 * the next changeCount() does not count them again. The primary selection reader shares the
 * helpers but keeps no state.
 */
#include "platform/linux/WlClipboard.h"

#include "core/Log.h"
#include "platform/linux/HelperProgram.h"

#include <QCryptographicHash>
#include <algorithm>

namespace {

const QString copy = QStringLiteral("wl-copy");
const QString paste = QStringLiteral("wl-paste");

QStringList listTypesArgs(bool primary) {
    QStringList args{QStringLiteral("--list-types")};
    if (primary) args << QStringLiteral("--primary");
    return args;
}

// A failed run and an empty clipboard look the same to callers: no types.
QStringList typesOf(const HelperRun& run) {
    if (!run.ok()) return {};
    return QString::fromUtf8(run.output).split(u'\n', Qt::SkipEmptyParts);
}

bool isText(const QString& type) {
    return type.startsWith(u"text/plain") || type == u"UTF8_STRING" || type == u"STRING" || type == u"TEXT";
}

// wl-paste's arguments for the text among the offered types; nothing when none is text.
std::optional<QStringList> readTextArgs(bool primary, const QStringList& types) {
    if (std::none_of(types.begin(), types.end(), isText)) return std::nullopt;
    QStringList args{QStringLiteral("--no-newline"), QStringLiteral("--type"), QStringLiteral("text/plain;charset=utf-8")};
    // The exact UTF-8 type is asked for only when it is offered. With just STRING on offer the
    // argument becomes "text", which lets wl-paste choose a text type itself.
    if (!types.contains(QStringLiteral("text/plain;charset=utf-8"))) args[2] = QStringLiteral("text");
    if (primary) args << QStringLiteral("--primary");
    return args;
}

std::optional<QString> textOf(const HelperRun& run) {
    if (!run.ok()) return std::nullopt;
    return QString::fromUtf8(run.output);
}

QCoro::Task<QStringList> offeredTypes() {
    auto listing = runHelperAwaited(paste, listTypesArgs(false));
    const HelperRun run = co_await std::move(listing);
    co_return typesOf(run);
}

// The text among the offered types; each helper run costs a process, so the caller hands in
// the types it has.
QCoro::Task<std::optional<QString>> readText(QStringList types) {
    const std::optional<QStringList> args = readTextArgs(false, types);
    if (!args) co_return std::nullopt;
    auto reading = runHelperAwaited(paste, *args);
    const HelperRun run = co_await std::move(reading);
    co_return textOf(run);
}

// Covers the type list and the text but not the bytes of other formats, which keeps one check to
// at most two helper runs.
QCoro::Task<QByteArray> fingerprint() {
    auto listing = offeredTypes();
    const QStringList types = co_await std::move(listing);
    auto reading = readText(types);
    const std::optional<QString> text = co_await std::move(reading);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(types.join(u'\n').toUtf8());
    // The type list has no empty entries, so a double line break cannot occur inside it and marks
    // clearly where the text begins.
    hash.addData(QByteArrayView("\n\n"));
    hash.addData(text.value_or(QString()).toUtf8());
    co_return hash.result();
}

}  // namespace

// Counts a change even when the write failed or left the content as it was.
QCoro::Task<void> WlClipboard::noteChange() {
    auto reading = fingerprint();
    last_ = co_await std::move(reading);
    ++changes_;
}

QCoro::Task<int> WlClipboard::changeCount() {
    auto reading = fingerprint();
    const QByteArray now = co_await std::move(reading);
    // However often the clipboard changed since the last look, the count rises by one; content
    // that is the same again does not raise it.
    if (now != last_) {
        last_ = now;
        ++changes_;
    }
    co_return changes_;
}

QCoro::Task<void> WlClipboard::setString(QString text) {
    auto copying = runHelperAwaited(copy, {QStringLiteral("--type"), QStringLiteral("text/plain;charset=utf-8")}, text.toUtf8());
    const HelperRun run = co_await std::move(copying);
    if (!run.ok()) qCWarning(appLog) << "wl-copy did not take the text";
    auto noting = noteChange();
    co_await std::move(noting);
}

QCoro::Task<std::optional<QString>> WlClipboard::string() {
    auto listing = offeredTypes();
    const QStringList types = co_await std::move(listing);
    auto reading = readText(types);
    co_return co_await std::move(reading);
}

QCoro::Task<void> WlClipboard::clear() {
    auto clearing = runHelperAwaited(copy, {QStringLiteral("--clear")});
    co_await std::move(clearing);
    auto noting = noteChange();
    co_await std::move(noting);
}

QCoro::Task<platform::ClipboardContents> WlClipboard::snapshot() {
    platform::ClipboardContents contents;
    auto listing = offeredTypes();
    const QStringList types = co_await std::move(listing);
    for (const QString& type : types) {
        // Targets of the X11 bridge, not formats.
        if (type == u"TARGETS" || type == u"TIMESTAMP" || type == u"MULTIPLE" || type == u"SAVE_TARGETS") continue;
        auto reading = runHelperAwaited(paste, {QStringLiteral("--no-newline"), QStringLiteral("--type"), type});
        // The formats are read one after another, so a new owner in between can leave a mix of two
        // clipboards. A format that cannot be read is left out and the others are kept.
        const HelperRun run = co_await std::move(reading);
        if (run.ok()) contents.formats.append({type, run.output});
    }
    co_return contents;
}

QCoro::Task<void> WlClipboard::restore(platform::ClipboardContents contents) {
    if (contents.isEmpty()) {
        // clear() notes the change itself, so noting it here as well would count it twice.
        auto clearing = clear();
        co_await std::move(clearing);
        co_return;
    }
    // One wl-copy run offers the bytes it is given under one type, so a single format is chosen
    // and the rest are lost. Out of text/html and text/plain the plain text wins; out of image/png
    // and text/html, the first listed.
    auto chosen = std::find_if(contents.formats.cbegin(), contents.formats.cend(),
                               [](const auto& format) { return format.first.startsWith(u"text/plain"); });
    if (chosen == contents.formats.cend()) chosen = contents.formats.cbegin();
    auto copying = runHelperAwaited(copy, {QStringLiteral("--type"), chosen->first}, chosen->second);
    const HelperRun run = co_await std::move(copying);
    if (!run.ok()) qCWarning(appLog) << "wl-copy could not put the clipboard back";
    auto noting = noteChange();
    co_await std::move(noting);
}

// True only when every format is text, where putting back one of them is enough. Plain text
// together with text/html gives false; no formats at all gives true, as restoring then just
// clears.
bool WlClipboard::canRestore(const platform::ClipboardContents& contents) {
    return std::all_of(contents.formats.begin(), contents.formats.end(), [](const auto& format) { return isText(format.first); });
}

QCoro::Task<std::optional<QString>> WlPrimarySelectionReader::selectedText() {
    auto listing = runHelperAwaited(paste, listTypesArgs(true));
    const HelperRun types = co_await std::move(listing);
    const std::optional<QStringList> args = readTextArgs(true, typesOf(types));
    if (!args) co_return std::nullopt;
    auto reading = runHelperAwaited(paste, *args);
    const HelperRun read = co_await std::move(reading);
    std::optional<QString> text = textOf(read);
    // An empty selection counts as none here, whereas WlClipboard::string() passes empty text on.
    if (text && text->isEmpty()) co_return std::nullopt;
    co_return text;
}
