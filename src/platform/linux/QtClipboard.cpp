#include "platform/linux/QtClipboard.h"

#include "core/BlockingPool.h"
#include "platform/linux/X11Selection.h"

#include <QClipboard>
#include <QCoroFuture>
#include <QtConcurrent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QCoroTimer>

namespace {

// A read of another program's clipboard that saw the owner change while it ran starts again,
// this many times in all; the last one's result stands.
constexpr int attempts = 3;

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

QCoro::Task<int> QtClipboard::changeCount() {
    attach();
    co_return changes_;
}

QCoro::Task<void> QtClipboard::setString(QString text) {
    if (QClipboard* clipboard = attach()) clipboard->setText(text, QClipboard::Clipboard);
    co_return;
}

bool QtClipboard::readsOffTheMainThread(const QClipboard* clipboard) {
    return QGuiApplication::platformName() == u"xcb" && !clipboard->ownsClipboard();
}

QCoro::Task<std::optional<QString>> QtClipboard::string() {
    QPointer<QtClipboard> self(this);
    QClipboard* clipboard = attach();
    if (!clipboard) co_return std::nullopt;
    for (int attempt = 0; readsOffTheMainThread(clipboard) && attempt < attempts; ++attempt) {
        const int changes = changes_;
        QFuture<std::optional<QString>> reading = QtConcurrent::run(
            &blockingPool(), [timeout = ownerTimeoutMs_] { return readX11Selection("CLIPBOARD", timeout); });
        std::optional<QString> text = co_await reading;
        if (!self) co_return std::nullopt;
        if (changes_ == changes || attempt + 1 == attempts) co_return text;
    }
    // Our own clipboard: Qt has it at hand.
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) co_return std::nullopt;
    co_return data->text();
}

QCoro::Task<void> QtClipboard::clear() {
    if (QClipboard* clipboard = attach()) clipboard->clear(QClipboard::Clipboard);
    co_return;
}

QCoro::Task<platform::ClipboardContents> QtClipboard::snapshot() {
    QPointer<QtClipboard> self(this);
    // A new owner while the formats are read would make a copy of two owners: the copy starts
    // again, and the last attempt's copy stands (through Qt, it reads every format in one go,
    // as Qt alone would).
    for (int attempt = 0; attempt < attempts; ++attempt) {
        platform::ClipboardContents contents;
        QClipboard* clipboard = attach();
        if (!clipboard) co_return contents;
        const int changes = changes_;
        if (readsOffTheMainThread(clipboard)) {
            QFuture<std::optional<platform::ClipboardContents>> reading = QtConcurrent::run(
                &blockingPool(), [timeout = ownerTimeoutMs_] { return readX11SelectionContents("CLIPBOARD", timeout); });
            std::optional<platform::ClipboardContents> read = co_await reading;
            if (!self) co_return platform::ClipboardContents{};
            if (changes_ == changes || attempt + 1 == attempts) co_return read.value_or(platform::ClipboardContents{});
            continue;
        }
        const QMimeData* listing = clipboard->mimeData(QClipboard::Clipboard);
        if (!listing) co_return contents;
        const QStringList formats = listing->formats();
        const bool yielding = !clipboard->ownsClipboard() && attempt + 1 < attempts;
        bool moved = false;
        for (const QString& format : formats) {
            if (isQtInternal(format)) continue;
            if (yielding && !contents.isEmpty()) {
                // The event loop runs between two round trips to the owner.
                auto pause = QCoro::sleepFor(std::chrono::milliseconds(0));
                co_await std::move(pause);
                if (!self) co_return platform::ClipboardContents{};
                if (changes_ != changes) {
                    moved = true;
                    break;
                }
            }
            // The data is fetched afresh each time: the clipboard may have replaced it meanwhile.
            const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
            if (!data) break;
            const QByteArray bytes = data->data(format);
            if (!bytes.isNull()) contents.formats.append({format, bytes});
        }
        if (!moved) co_return contents;
    }
    co_return platform::ClipboardContents{};  // not reached
}

QCoro::Task<void> QtClipboard::restore(platform::ClipboardContents contents) {
    QClipboard* clipboard = attach();
    if (!clipboard) co_return;
    if (contents.isEmpty()) {
        clipboard->clear(QClipboard::Clipboard);
        co_return;
    }
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : contents.formats) data->setData(format, bytes);
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

QCoro::Task<std::optional<QString>> PrimarySelectionReader::selectedText() {
    // On X11 the owner is asked from a worker over a connection of its own: Qt's clipboard
    // would hold the main thread until the owner answers.
    if (QGuiApplication::platformName() == u"xcb") {
        QFuture<std::optional<QString>> reading =
            QtConcurrent::run(&blockingPool(), [] { return readX11Selection("PRIMARY", QtClipboard::defaultOwnerTimeoutMs); });
        co_return co_await reading;
    }
    QClipboard* clipboard = systemClipboard();
    if (!clipboard || !clipboard->supportsSelection()) co_return std::nullopt;
    const QMimeData* data = clipboard->mimeData(QClipboard::Selection);
    if (!data || !data->hasText()) co_return std::nullopt;
    co_return data->text();
}
