/*
 * Starts the program at login by keeping a desktop entry in the user's autostart folder: the
 * file's presence is the setting, unless a line in it marks it hidden. Nothing is cached, so each
 * query reads the disk again and sees what the desktop's own settings changed. Enabling writes the
 * whole entry afresh, with the program's path escaped for its Exec line; disabling deletes the
 * file.
 */
#include "services/AutostartEntry.h"

#include "core/AtomicFile.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString domain = QStringLiteral("Susso");

QString userAutostartFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

// How Susso is started: the `susso` command names itself when it hands over to this program.
QString startingCommand() {
    const QString command = qEnvironmentVariable("SUSSO_COMMAND");
    // A value that isn't executable is passed over for the running binary's own path.
    if (!command.isEmpty() && QFileInfo(command).isExecutable()) return command;
    return QCoreApplication::applicationFilePath();
}

}  // namespace

AutostartEntry::AutostartEntry() : AutostartEntry(userAutostartFolder(), startingCommand()) {}

AutostartEntry::AutostartEntry(QString autostartFolder, QString program)
    : folder_(std::move(autostartFolder)), program_(std::move(program)) {}

QString AutostartEntry::filePath() const { return folder_ + u'/' + fileName; }

bool AutostartEntry::isEnabled() const {
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    // A desktop that "turns off" an autostart entry in its own settings marks it hidden.
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Trimming drops a trailing CR and outer spaces, so "Hidden= true" matches too.
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("Hidden=") && trimmed.mid(7).trimmed() == "true") return false;
    }
    return true;
}

Result<void> AutostartEntry::setEnabled(bool enabled) {
    if (!enabled) {
        QFile file(filePath());
        // A file that is already absent counts as success, so disabling twice is harmless.
        if (!file.exists() || file.remove()) return {};
        return failure(domain, 1, QCoreApplication::translate("AutostartEntry", "Could not remove %1: %2.").arg(filePath(), file.errorString()));
    }
    if (!QDir().mkpath(folder_))
        return failure(domain, 2, QCoreApplication::translate("AutostartEntry", "Could not create the folder %1.").arg(folder_));
    // The new text has no Hidden line, so this also turns on an entry the desktop had hidden.
    Result<void> written = writeFileAtomically(filePath(), desktopEntry(program_), 0644);
    if (!written) qCWarning(appLog) << "login item:" << written.error().message;
    return written;
}

QString AutostartEntry::execArgument(const QString& program) {
    // The desktop entry format: inside double quotes, " ` $ and \ take a backslash; the
    // whole value then goes through the string escapes once more, so each backslash doubles.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = false;
    for (QChar c : program)
        if (reserved.contains(c)) needsQuotes = true;
    QString argument = program;
    // A lone % would start a field code in Exec, so it is doubled whether or not quotes follow.
    argument.replace(u'%', QStringLiteral("%%"));
    if (!needsQuotes) return argument;
    QString quoted;
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    // Must come after the loop, to double the backslashes added there as well: a$b becomes a\$b,
    // then a\\$b, and a single backslash in the path ends up as four.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

QByteArray AutostartEntry::desktopEntry(const QString& program) {
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Susso\n");
    text += QStringLiteral("Comment=Speech to text at your cursor\n");
    text += QStringLiteral("Exec=") + execArgument(program) + u'\n';
    text += QStringLiteral("Icon=com.orvane.susso\n");
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}
