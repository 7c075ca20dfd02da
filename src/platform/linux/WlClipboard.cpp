#include "platform/linux/WlClipboard.h"

#include "core/Log.h"
#include "platform/linux/HelperProgram.h"

#include <QCryptographicHash>
#include <algorithm>

namespace {

const QString copy = QStringLiteral("wl-copy");
const QString paste = QStringLiteral("wl-paste");

QStringList offeredTypes(bool primary = false) {
    QStringList args{QStringLiteral("--list-types")};
    if (primary) args << QStringLiteral("--primary");
    const HelperRun run = runHelper(paste, args);
    if (!run.ok()) return {};
    return QString::fromUtf8(run.output).split(u'\n', Qt::SkipEmptyParts);
}

bool isText(const QString& type) {
    return type.startsWith(u"text/plain") || type == u"UTF8_STRING" || type == u"STRING" || type == u"TEXT";
}

// The text among the offered types; each helper run costs a process, so a caller that has
// the types already hands them in.
std::optional<QString> readText(bool primary, const QStringList& types) {
    if (std::none_of(types.begin(), types.end(), isText)) return std::nullopt;
    QStringList args{QStringLiteral("--no-newline"), QStringLiteral("--type"), QStringLiteral("text/plain;charset=utf-8")};
    if (!types.contains(QStringLiteral("text/plain;charset=utf-8"))) args[2] = QStringLiteral("text");
    if (primary) args << QStringLiteral("--primary");
    const HelperRun run = runHelper(paste, args);
    if (!run.ok()) return std::nullopt;
    return QString::fromUtf8(run.output);
}

std::optional<QString> readText(bool primary) { return readText(primary, offeredTypes(primary)); }

}  // namespace

QByteArray WlClipboard::fingerprint() {
    const QStringList types = offeredTypes();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(types.join(u'\n').toUtf8());
    hash.addData(QByteArrayView("\n\n"));
    hash.addData(readText(false, types).value_or(QString()).toUtf8());
    return hash.result();
}

void WlClipboard::noteChange() {
    last_ = fingerprint();
    ++changes_;
}

int WlClipboard::changeCount() {
    const QByteArray now = fingerprint();
    if (now != last_) {
        last_ = now;
        ++changes_;
    }
    return changes_;
}

void WlClipboard::setString(const QString& text) {
    const HelperRun run = runHelper(copy, {QStringLiteral("--type"), QStringLiteral("text/plain;charset=utf-8")}, text.toUtf8());
    if (!run.ok()) qCWarning(appLog) << "wl-copy did not take the text";
    noteChange();
}

std::optional<QString> WlClipboard::string() { return readText(false); }

void WlClipboard::clear() {
    runHelper(copy, {QStringLiteral("--clear")});
    noteChange();
}

platform::ClipboardContents WlClipboard::snapshot() {
    platform::ClipboardContents contents;
    for (const QString& type : offeredTypes()) {
        // Targets of the X11 bridge, not formats.
        if (type == u"TARGETS" || type == u"TIMESTAMP" || type == u"MULTIPLE" || type == u"SAVE_TARGETS") continue;
        const HelperRun run = runHelper(paste, {QStringLiteral("--no-newline"), QStringLiteral("--type"), type});
        if (run.ok()) contents.formats.append({type, run.output});
    }
    return contents;
}

void WlClipboard::restore(const platform::ClipboardContents& contents) {
    if (contents.isEmpty()) return clear();
    auto chosen = std::find_if(contents.formats.begin(), contents.formats.end(),
                               [](const auto& format) { return format.first.startsWith(u"text/plain"); });
    if (chosen == contents.formats.end()) chosen = contents.formats.begin();
    const HelperRun run = runHelper(copy, {QStringLiteral("--type"), chosen->first}, chosen->second);
    if (!run.ok()) qCWarning(appLog) << "wl-copy could not put the clipboard back";
    noteChange();
}

bool WlClipboard::canRestore(const platform::ClipboardContents& contents) {
    return std::all_of(contents.formats.begin(), contents.formats.end(), [](const auto& format) { return isText(format.first); });
}

std::optional<QString> WlPrimarySelectionReader::selectedText() {
    std::optional<QString> text = readText(true);
    if (text && text->isEmpty()) return std::nullopt;
    return text;
}
