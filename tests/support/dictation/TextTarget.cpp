/*
 * Runs a second copy of the test program as a window with one text field and drives it from the
 * test. start() launches the copy with its role in environment variables; there
 * runTextTargetIfAsked() finds them, builds the field and enters runField(). Commands go down the
 * child's standard input one per line, each answered with "done" and its first word, while the
 * text and its change times come back through two files. start() must have returned true before
 * command() can expect an answer.
 */
#include "support/dictation/TextTarget.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPainter>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTest>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

const char* fileVariable = "SUSSO_TEXT_TARGET_FILE";
const char* classVariable = "SUSSO_TEXT_TARGET_CLASS";
const char* linesVariable = "SUSSO_TEXT_TARGET_LINES";

// Terminals as the target plays them: Ctrl+V and Ctrl+C are control characters; the clipboard
// shortcuts carry Shift, or (xterm-like) do not exist.
class TerminalPlay : public QObject {
public:
    TerminalPlay(QLineEdit* field, bool hasClipboardShortcuts) : field_(field), shortcuts_(hasClipboardShortcuts) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Other keys, Shift+Insert and Ctrl+Insert among them, reach the field unchanged.
        if (!(key->modifiers() & Qt::ControlModifier) || (key->key() != Qt::Key_V && key->key() != Qt::Key_C))
            return false;
        // Accepting the override makes Qt deliver the chord as an ordinary key press instead of a
        // shortcut, and that press then arrives here.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // Without shortcuts_, Ctrl+Shift+V leaves "^V" just as plain Ctrl+V does, so the wrong
        // chord shows up in the field's text.
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        if (shift && shortcuts_ && key->key() == Qt::Key_V)
            field_->insert(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        else if (shift && shortcuts_ && key->key() == Qt::Key_C)
            QGuiApplication::clipboard()->setText(field_->selectedText(), QClipboard::Clipboard);
        else
            field_->insert(key->key() == Qt::Key_V ? QStringLiteral("^V") : QStringLiteral("^C"));
        return true;
    }

private:
    QLineEdit* field_;
    bool shortcuts_;
};

QByteArray pngImage() {
    QImage image(24, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is saved.
    QPainter(&image).fillRect(4, 4, 12, 6, QColor(30, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void writeText(const QString& path, const QString& text) {
    // QSaveFile replaces the target only on commit, so a test reading meanwhile gets the old text
    // or the new, not half of one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(text.toUtf8());
    file.commit();
}

// The two kinds of field, one line or many, read and changed alike.
QString textOf(const QLineEdit& field) { return field.text(); }
QString textOf(const QPlainTextEdit& field) { return field.toPlainText(); }
void setTextOf(QLineEdit& field, const QString& text) { field.setText(text); }
void setTextOf(QPlainTextEdit& field, const QString& text) { field.setPlainText(text); }
QString selectionOf(const QLineEdit& field) { return field.selectedText(); }
QString selectionOf(const QPlainTextEdit& field) { return field.textCursor().selectedText(); }
void deselect(QLineEdit& field) { field.deselect(); }
// Moving the cursor without keeping the anchor drops the selection.
void deselect(QPlainTextEdit& field) { field.moveCursor(QTextCursor::End); }
void followChanges(QLineEdit& field, const std::function<void()>& changed) {
    QObject::connect(&field, &QLineEdit::textChanged, changed);
}
void followChanges(QPlainTextEdit& field, const std::function<void()>& changed) {
    QObject::connect(&field, &QPlainTextEdit::textChanged, changed);
}

// Shows the field and serves commands until standard input closes, returning 3 if the times file
// cannot be opened or the window does not become active. The captured locals stay alive because
// exec() runs inside this call.
template <class Field>
int runField(Field& field, const QString& path) {
    QFile times(path + QStringLiteral(".times"));
    if (!times.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 3;
    followChanges(field, [&] {
        // The time is flushed before the text is written, so whoever sees the new text can also
        // find its time.
        times.write(QByteArray::number(QDeadlineTimer::current().deadline()) + '\n');
        times.flush();
        writeText(path, textOf(field));
    });
    // Replaces the text left by an earlier run without adding a change time, since the field
    // itself has not changed.
    writeText(path, QString());
    field.show();
    field.activateWindow();
    field.setFocus();
    if (!QTest::qWaitForWindowActive(&field)) return 3;

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    // A read may end in the middle of a line: "sel" followed by "ect\nfocus\n" runs select once
    // its newline comes, then focus.
    QByteArray pending;
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input means the test side closed the channel, which is how ~TextTarget() asks
        // this process to leave.
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, int(count));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            if (line == u"focus") {
                field.activateWindow();
                field.setFocus();
            } else if (line == u"select") {
                field.selectAll();
                QGuiApplication::clipboard()->setText(selectionOf(field), QClipboard::Selection);
            } else if (line == u"clear-primary") {
                deselect(field);
                QGuiApplication::clipboard()->clear(QClipboard::Selection);
            } else if (line == u"own-clipboard") {
                // The clipboard takes ownership of data, so it is not deleted here.
                auto* data = new QMimeData;
                for (const auto& [format, bytes] : textTargetClipboard()) data->setData(format, bytes);
                QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
            } else if (line.startsWith(u"set ")) {
                setTextOf(field, line.mid(4));
            }
            // Only the first word is echoed: "set two words" answers "done set". The change
            // handler has run by then, as the signal calls it directly.
            std::printf("done %s\n", qPrintable(line.section(u' ', 0, 0)));
            std::fflush(stdout);
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}

}  // namespace

QList<std::pair<QString, QByteArray>> textTargetClipboard() {
    return {{QStringLiteral("text/plain"), QByteArray("the user's own words ✓")},
            {QStringLiteral("text/html"), QByteArray("<p><i>the user's</i> own words</p>")},
            {QStringLiteral("image/png"), pngImage()}};
}

std::optional<int> runTextTargetIfAsked() {
    const QString path = qEnvironmentVariable(fileVariable);
    // Without the variable this is the test program itself, and main() goes on to its tests.
    if (path.isEmpty()) return std::nullopt;
    const QString windowClass = qEnvironmentVariable(classVariable);
    // The window class comes from the application's name, read when the first window is made.
    if (!windowClass.isEmpty()) QCoreApplication::setApplicationName(windowClass);

    // This branch returns before TerminalPlay is made, so a many-line field keeps an editor's keys
    // even when a window class is set.
    if (qEnvironmentVariableIsSet(linesVariable)) {
        QPlainTextEdit lines;
        lines.resize(700, 160);
        lines.setWindowTitle(QStringLiteral("Text target"));
        return runField(lines, path);
    }
    QLineEdit field;
    field.resize(700, 40);
    field.setWindowTitle(QStringLiteral("Text target"));
    const bool terminal = !windowClass.isEmpty();
    // Any class counts as a terminal, but only these two lack the clipboard shortcuts: "kitty"
    // pastes on Ctrl+Shift+V, "xterm" does not.
    const bool xtermLike = windowClass == u"xterm" || windowClass == u"urxvt";
    TerminalPlay keys(&field, !xtermLike);
    if (terminal) field.installEventFilter(&keys);
    return runField(field, path);
}

// The file name carries the class and the kind of field, as in target-kitty-lines.txt, so such
// targets can share a folder without sharing a file.
TextTarget::TextTarget(const QString& folder, const QString& windowClass, Field field)
    : file_(folder + QStringLiteral("/target-") + (windowClass.isEmpty() ? QStringLiteral("editor") : windowClass) +
            (field == Field::lines ? QStringLiteral("-lines") : QString()) + QStringLiteral(".txt")),
      windowClass_(windowClass),
      field_(field) {}

TextTarget::~TextTarget() {
    if (process_.state() == QProcess::NotRunning) return;
    // Closing the channel ends the child's event loop; it is killed only if it has not left after
    // 3 seconds.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

bool TextTarget::start() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(fileVariable, file_);
    if (!windowClass_.isEmpty()) env.insert(classVariable, windowClass_);
    if (field_ == Field::lines) env.insert(linesVariable, QStringLiteral("1"));
    // The child uses xcb whatever platform this program runs on, unless SUSSO_TARGET_QPA names
    // another.
    env.insert("QT_QPA_PLATFORM", qEnvironmentVariable("SUSSO_TARGET_QPA", QStringLiteral("xcb")));
    process_.setProcessEnvironment(env);
    process_.start(QCoreApplication::applicationFilePath(), {});
    QDeadlineTimer deadline(20'000);
    while (!deadline.hasExpired()) {
        // Lines other than "ready" are read and dropped, so start-up messages on standard output
        // do no harm.
        if (process_.canReadLine() && process_.readLine().trimmed() == "ready") return true;
        if (process_.state() == QProcess::NotRunning) return false;
        process_.waitForReadyRead(100);
    }
    return false;
}

QString TextTarget::text() const {
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QList<qint64> TextTarget::changeTimes() const {
    QList<qint64> times;
    QFile file(file_ + QStringLiteral(".times"));
    if (!file.open(QIODevice::ReadOnly)) return times;
    // The file ends in a newline, so the split yields an empty last piece that would otherwise
    // count as time 0.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) times << line.toLongLong();
    return times;
}

// Sends the line and waits up to 10 seconds for its answer, returning false on a timeout or if the
// child exits. The line must hold no newline, as the child would take the rest as another command.
bool TextTarget::command(const QString& line) {
    process_.write(line.toUtf8() + '\n');
    const QByteArray expected = "done " + line.section(u' ', 0, 0).toUtf8();
    QDeadlineTimer deadline(10'000);
    while (!deadline.hasExpired()) {
        while (process_.canReadLine())
            if (process_.readLine().trimmed() == expected) return true;
        if (process_.state() == QProcess::NotRunning) return false;
        // Keep answering: the target may be asking this process for the clipboard meanwhile.
        QCoreApplication::processEvents();
        process_.waitForReadyRead(20);
    }
    return false;
}
