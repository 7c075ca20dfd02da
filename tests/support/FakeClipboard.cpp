#include "support/FakeClipboard.h"

#include "platform/Seam.h"

namespace {
const QString plainText = QStringLiteral("text/plain");
}

FakeClipboard& FakeClipboard::install() {
    auto fake = std::make_shared<FakeClipboard>();
    platform::install<platform::Clipboard>(fake);
    return *fake;
}

void FakeClipboard::setString(const QString& text) {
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
    ++changes;
}

bool FakeClipboard::canRestore(const platform::ClipboardContents& saved) {
    if (!restoresOnlyText) return true;
    return std::all_of(saved.formats.begin(), saved.formats.end(),
                       [](const auto& format) { return format.first.startsWith(plainText); });
}

void FakeClipboard::otherProgramWrites(const QString& text) {
    contents.formats = {{plainText, text.toUtf8()}};
    ++changes;
}

FakeSelectionReader& FakeSelectionReader::install() {
    auto fake = std::make_shared<FakeSelectionReader>();
    platform::install<platform::SelectionReader>(fake);
    return *fake;
}
