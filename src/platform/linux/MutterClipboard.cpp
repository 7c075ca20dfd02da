#include "platform/linux/MutterClipboard.h"

#include "core/Log.h"
#include "platform/linux/MutterSession.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QString utf8Text = QStringLiteral("text/plain;charset=utf-8");

// The names text goes by, best first.
const QStringList textTypes{utf8Text, QStringLiteral("text/plain"), QStringLiteral("UTF8_STRING"), QStringLiteral("STRING"),
                            QStringLiteral("TEXT")};

// Where one of our own windows owns the clipboard (a copy in a text field), reading it through
// mutter would wait on this very thread: Qt hands it over directly.
const QMimeData* ownData() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || !QGuiApplication::clipboard()->ownsClipboard()) return nullptr;
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

}  // namespace

MutterClipboard::MutterClipboard(std::shared_ptr<MutterSession> session, std::shared_ptr<MutterSession> reader)
    : session_(std::move(session)), reader_(std::move(reader)) {}

QStringList MutterClipboard::offeredTypes() {
    const auto owner = session_->owner();
    if (!owner) {
        qCWarning(appLog) << "GNOME clipboard:" << owner.error().message;
        return {};
    }
    return owner->types;
}

int MutterClipboard::changeCount() {
    if (const auto owner = session_->owner()) lastCount_ = owner->changes;
    return lastCount_;
}

void MutterClipboard::setString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const Result<void> offered = session_->offer({{{utf8Text, bytes}, {QStringLiteral("text/plain"), bytes}}});
    if (!offered) qCWarning(appLog) << "GNOME clipboard:" << offered.error().message;
}

std::optional<QString> MutterClipboard::string() {
    if (const QMimeData* own = ownData()) return own->hasText() ? std::optional(own->text()) : std::nullopt;
    const QStringList offered = offeredTypes();
    for (const QString& type : textTypes) {
        if (!offered.contains(type)) continue;
        const Result<QByteArray> bytes = reader_->read(type);
        if (!bytes) {
            qCWarning(appLog) << "GNOME clipboard:" << bytes.error().message;
            return std::nullopt;
        }
        return QString::fromUtf8(*bytes);
    }
    return std::nullopt;
}

void MutterClipboard::clear() {
    if (const Result<void> cleared = session_->clear(); !cleared) qCWarning(appLog) << "GNOME clipboard:" << cleared.error().message;
}

platform::ClipboardContents MutterClipboard::snapshot() {
    platform::ClipboardContents contents;
    if (const QMimeData* own = ownData()) {
        for (const QString& type : own->formats()) contents.formats.append({type, own->data(type)});
        return contents;
    }
    for (const QString& type : offeredTypes()) {
        const Result<QByteArray> bytes = reader_->read(type);
        if (bytes)
            contents.formats.append({type, *bytes});
        else
            qCWarning(appLog) << "GNOME clipboard: left out" << type << "-" << bytes.error().message;
    }
    return contents;
}

void MutterClipboard::restore(const platform::ClipboardContents& contents) {
    if (contents.isEmpty()) return clear();
    if (const Result<void> offered = session_->offer(contents); !offered)
        qCWarning(appLog) << "GNOME clipboard: could not put it back:" << offered.error().message;
}
