#include "platform/linux/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard* systemClipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// Qt's own stand-in for an image, which it makes from the image formats the owner offers;
// it is not data of the owner's and cannot be written back as bytes.
bool isQtInternal(const QString& format) { return format.startsWith(QStringLiteral("application/x-qt-image")); }

}  // namespace

QClipboard* QtClipboard::attach() {
    QClipboard* clipboard = systemClipboard();
    if (clipboard && !attached_) {
        attached_ = true;
        connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard) ++changes_;
        });
    }
    return clipboard;
}

int QtClipboard::changeCount() {
    attach();
    return changes_;
}

void QtClipboard::setString(const QString& text) {
    if (QClipboard* clipboard = attach()) clipboard->setText(text, QClipboard::Clipboard);
}

std::optional<QString> QtClipboard::string() {
    QClipboard* clipboard = attach();
    if (!clipboard) return std::nullopt;
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) return std::nullopt;
    return data->text();
}

void QtClipboard::clear() {
    if (QClipboard* clipboard = attach()) clipboard->clear(QClipboard::Clipboard);
}

platform::ClipboardContents QtClipboard::snapshot() {
    platform::ClipboardContents contents;
    QClipboard* clipboard = attach();
    if (!clipboard) return contents;
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data) return contents;
    for (const QString& format : data->formats()) {
        if (isQtInternal(format)) continue;
        const QByteArray bytes = data->data(format);
        if (!bytes.isNull()) contents.formats.append({format, bytes});
    }
    return contents;
}

void QtClipboard::restore(const platform::ClipboardContents& contents) {
    QClipboard* clipboard = attach();
    if (!clipboard) return;
    if (contents.isEmpty()) {
        clipboard->clear(QClipboard::Clipboard);
        return;
    }
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : contents.formats) data->setData(format, bytes);
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

std::optional<QString> PrimarySelectionReader::selectedText() {
    QClipboard* clipboard = systemClipboard();
    if (!clipboard || !clipboard->supportsSelection()) return std::nullopt;
    const QMimeData* data = clipboard->mimeData(QClipboard::Selection);
    if (!data || !data->hasText()) return std::nullopt;
    return data->text();
}
