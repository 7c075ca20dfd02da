/*
 * Follows sway's window events through one long-running swaymsg process. Its output gathers in
 * pending_, takeObjects() cuts out the complete events, and each focus event replaces the stored
 * class. lock_ guards that value alone, since readers may be on other threads. When the process
 * ends the value is cleared, so a stale window is not reported.
 */
#include "platform/linux/SwayFocus.h"

#include "core/Log.h"

#include <QJsonDocument>
#include <QMutexLocker>

SwayFocus::SwayFocus() {
    connect(&follower_, &QProcess::readyReadStandardOutput, this, &SwayFocus::readEvents);
    connect(&follower_, &QProcess::finished, this, [this] {
        qCInfo(appLog) << "sway: stopped following the focused window";
        store(std::nullopt);
    });
    follower_.start(QStringLiteral("swaymsg"),
                    {QStringLiteral("-r"), QStringLiteral("-m"), QStringLiteral("-t"), QStringLiteral("subscribe"),
                     QStringLiteral("[\"window\"]")});
}

SwayFocus::~SwayFocus() {
    // Comes before the kill, so the finished signal does not run the handler during destruction.
    follower_.disconnect(this);
    if (follower_.state() == QProcess::NotRunning) return;
    follower_.kill();
    follower_.waitForFinished(1000);
}

std::optional<QString> SwayFocus::focusedClass() const {
    QMutexLocker locked(&lock_);
    return focused_;
}

QString SwayFocus::classOf(const QJsonObject& container) {
    QString name = container.value(QStringLiteral("app_id")).toString();
    if (name.isEmpty())
        name = container.value(QStringLiteral("window_properties")).toObject().value(QStringLiteral("class")).toString();
    return name.toLower();
}

std::optional<QString> SwayFocus::focusedBy(const QJsonObject& event) {
    if (event.value(QStringLiteral("change")).toString() != u"focus") return std::nullopt;
    return classOf(event.value(QStringLiteral("container")).toObject());
}

// Scan state is not kept between calls: an unfinished object stays in the stream and is scanned
// again from its start when more bytes arrive.
QList<QByteArray> SwayFocus::takeObjects(QByteArray& stream) {
    // swaymsg prints each event as one JSON object, over one line or many: an object ends where
    // its braces close, outside the strings.
    QList<QByteArray> objects;
    int depth = 0;
    bool inString = false, escaped = false;
    qsizetype start = -1, consumed = 0;
    for (qsizetype i = 0; i < stream.size(); ++i) {
        const char c = stream[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{') {
            if (depth++ == 0) start = i;
        } else if (c == '}' && depth > 0 && --depth == 0) {
            objects << stream.mid(start, i - start + 1);
            consumed = i + 1;
        }
    }
    // From {"a":"}"}{"b the first 9 bytes are taken, as the brace inside the string does not
    // count, and {"b stays.
    stream.remove(0, consumed);
    return objects;
}

void SwayFocus::readEvents() {
    pending_ += follower_.readAllStandardOutput();
    // Other window events, such as a new title, leave the stored class alone.
    for (const QByteArray& object : takeObjects(pending_))
        if (const auto focused = focusedBy(QJsonDocument::fromJson(object).object())) store(*focused);
}

void SwayFocus::store(std::optional<QString> focused) {
    QMutexLocker locked(&lock_);
    focused_ = std::move(focused);
}
