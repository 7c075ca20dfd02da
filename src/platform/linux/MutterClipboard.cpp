/*
 * Puts text and whole clipboard snapshots on GNOME's clipboard and reads them back without
 * blocking the calling thread. Each operation packs its MutterSession calls into a lambda, which
 * offThread() runs on the blocking pool while the coroutine waits. Writes and owner queries go to
 * session_, and data is read through reader_. Reads first ask ownData(), because a clipboard owned
 * by this process has to be read directly through Qt. Failures are logged here and reach the
 * caller as an empty result or the last known count.
 */
#include "platform/linux/MutterClipboard.h"

#include "core/BlockingPool.h"
#include "core/Log.h"
#include "platform/linux/MutterSession.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QCoroFuture>
#include <QMimeData>
#include <QtConcurrent>

namespace {

const QString utf8Text = QStringLiteral("text/plain;charset=utf-8");

// The names text goes by, best first.
const QStringList textTypes{utf8Text, QStringLiteral("text/plain"), QStringLiteral("UTF8_STRING"), QStringLiteral("STRING"),
                            QStringLiteral("TEXT")};

// Where one of our own windows owns the clipboard (a copy in a text field), reading it through
// mutter would wait on this very thread: Qt hands it over directly.
const QMimeData* ownData() {
    // A QCoreApplication without a GUI has no clipboard, hence the cast. The pointer belongs to
    // Qt, so callers copy what they need from it before they suspend.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || !QGuiApplication::clipboard()->ownsClipboard()) return nullptr;
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

}  // namespace

MutterClipboard::MutterClipboard(std::shared_ptr<MutterSession> session, std::shared_ptr<MutterSession> reader)
    : session_(std::move(session)), reader_(std::move(reader)) {}

namespace {

// Runs a session call on the blocking pool and awaits its answer.
template <typename Call>
auto offThread(Call call) -> QCoro::Task<decltype(call())> {
    // The lambdas passed in hold shared_ptr copies instead of `this`, so the sessions stay alive
    // until the call ends, even if the clipboard object goes first.
    QFuture<decltype(call())> answering = QtConcurrent::run(&blockingPool(), std::move(call));
    co_return co_await answering;
}

// A failed query and an empty clipboard both give an empty list, so callers see no formats in
// either case; only the failure is logged.
QStringList offeredTypes(MutterSession& session) {
    const auto owner = session.owner();
    if (!owner) {
        qCWarning(appLog) << "GNOME clipboard:" << owner.error().message;
        return {};
    }
    return owner->types;
}

void warnIfFailed(const Result<void>& done, const char* what = nullptr) {
    if (done) return;
    if (what)
        qCWarning(appLog) << "GNOME clipboard:" << what << done.error().message;
    else
        qCWarning(appLog) << "GNOME clipboard:" << done.error().message;
}

}  // namespace

QCoro::Task<int> MutterClipboard::changeCount() {
    auto counting = offThread([session = session_, last = lastCount_] {
        // When the owner can't be asked, the last count is returned again, so a failure doesn't
        // look like a change. Before the first success that count is 0.
        if (const auto owner = session->owner()) *last = owner->changes;
        return *last;
    });
    co_return co_await std::move(counting);
}

QCoro::Task<void> MutterClipboard::setString(QString text) {
    const QByteArray bytes = text.toUtf8();
    auto offering = offThread([session = session_, bytes] {
        // The same UTF-8 bytes are offered under both names, so a program that only asks for plain
        // text/plain still finds something.
        return session->offer({{{utf8Text, bytes}, {QStringLiteral("text/plain"), bytes}}});
    });
    const Result<void> offered = co_await std::move(offering);
    warnIfFailed(offered);
}

QCoro::Task<std::optional<QString>> MutterClipboard::string() {
    if (const QMimeData* own = ownData()) co_return own->hasText() ? std::optional(own->text()) : std::nullopt;
    auto reading = offThread([session = session_, reader = reader_]() -> std::optional<QString> {
        const QStringList offered = offeredTypes(*session);
        // The order of textTypes decides, not the owner's: if STRING and UTF8_STRING are offered,
        // UTF8_STRING is read. A failed read ends the search instead of trying the next name.
        for (const QString& type : textTypes) {
            if (!offered.contains(type)) continue;
            const Result<QByteArray> bytes = reader->read(type);
            if (!bytes) {
                qCWarning(appLog) << "GNOME clipboard:" << bytes.error().message;
                return std::nullopt;
            }
            return QString::fromUtf8(*bytes);
        }
        return std::nullopt;
    });
    co_return co_await std::move(reading);
}

QCoro::Task<void> MutterClipboard::clear() {
    auto clearing = offThread([session = session_] { return session->clear(); });
    const Result<void> cleared = co_await std::move(clearing);
    warnIfFailed(cleared);
}

QCoro::Task<platform::ClipboardContents> MutterClipboard::snapshot() {
    platform::ClipboardContents contents;
    if (const QMimeData* own = ownData()) {
        // Everything is copied before the coroutine returns, since the QMimeData is gone once the
        // clipboard changes.
        for (const QString& type : own->formats()) contents.formats.append({type, own->data(type)});
        co_return contents;
    }
    auto copying = offThread([session = session_, reader = reader_] {
        platform::ClipboardContents copy;
        for (const QString& type : offeredTypes(*session)) {
            const Result<QByteArray> bytes = reader->read(type);
            // One format that can't be read doesn't spoil the snapshot: with three offered and one
            // failing, the other two are kept.
            if (bytes)
                copy.formats.append({type, *bytes});
            else
                qCWarning(appLog) << "GNOME clipboard: left out" << type << "-" << bytes.error().message;
        }
        return copy;
    });
    co_return co_await std::move(copying);
}

QCoro::Task<void> MutterClipboard::restore(platform::ClipboardContents contents) {
    // MutterSession::offer() refuses contents without formats, so putting back an empty clipboard
    // means clearing it.
    if (contents.isEmpty()) {
        auto clearing = clear();
        co_await std::move(clearing);
        co_return;
    }
    auto offering = offThread([session = session_, contents] { return session->offer(contents); });
    const Result<void> offered = co_await std::move(offering);
    warnIfFailed(offered, "could not put it back:");
}
