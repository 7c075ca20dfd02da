#pragma once

#include <QProcess>
#include <QString>
#include <memory>
#include <optional>

// A stand-in for "any application": a window with one text field (of one line, or of many)
// that takes the keyboard focus and writes its text to a file on every change. It can present itself as a terminal
// emulator (its window class, and a terminal's handling of the clipboard shortcuts), own the
// clipboard with several formats, and select its text (setting PRIMARY, as X applications do).
//
// The test program is the target too: its main() calls runTextTargetIfAsked() first, and
// TextTarget starts the same program with the role set.
class TextTarget {
public:
    // One line, as most fields, or an editor of many lines.
    enum class Field { oneLine, lines };

    // windowClass: the WM_CLASS to present ("kitty", "xterm"), or empty for an ordinary editor.
    explicit TextTarget(const QString& folder, const QString& windowClass = {}, Field field = Field::oneLine);
    ~TextTarget();

    // Started, shown and focused.
    bool start();
    // The field's text as last written.
    QString text() const;
    // When the text changed, on the monotonic clock in ms (QDeadlineTimer::current().deadline(), the clock of the "%{time boot}" log pattern).
    QList<qint64> changeTimes() const;
    // Sends one command: "focus", "select", "own-clipboard", "clear-primary", "set TEXT".
    bool command(const QString& line);

private:
    QString file_;
    QString windowClass_;
    Field field_;
    QProcess process_;
};

// The formats the target puts on the clipboard for "own-clipboard", format → bytes.
QList<std::pair<QString, QByteArray>> textTargetClipboard();

// In the target's own process: runs it and answers the exit code; nothing when not asked.
std::optional<int> runTextTargetIfAsked();
