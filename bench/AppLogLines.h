#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <utility>

// The app's log as the end-to-end benchmarks start it (QT_MESSAGE_PATTERN "%{time boot}
// %{message}"): each line's monotonic time in ms, and the message.
namespace AppLogLines {

inline QList<std::pair<qint64, QString>> timed(const QString& log) {
    static const QRegularExpression line(QStringLiteral("^\\s*(\\d+)\\.(\\d{3}) (.*)$"));
    QList<std::pair<qint64, QString>> lines;
    for (const QString& text : log.split('\n')) {
        const auto m = line.match(text);
        if (m.hasMatch()) lines.append({m.captured(1).toLongLong() * 1000 + m.captured(2).toLongLong(), m.captured(3)});
    }
    return lines;
}

// The time of the first line at or after `after` that holds `message`; -1 when there is none.
inline qint64 timeOf(const QList<std::pair<qint64, QString>>& lines, const QString& message, qint64 after) {
    for (const auto& [ms, text] : lines)
        if (ms >= after && text.contains(message)) return ms;
    return -1;
}

}  // namespace AppLogLines
