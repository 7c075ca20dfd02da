#include "cli/HistoryCommand.h"

#include "history/HistoryEntry.h"
#include "history/HistoryStore.h"
#include "services/SussoStorage.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

int usage(const QString& problem) {
    QTextStream err(stderr);
    if (!problem.isEmpty()) err << "susso history: " << problem << '\n';
    err << "Usage: susso history [--last N] [--json]\n"
        << "  --last N   only the N newest transcripts\n"
        << "  --json     the entries as they are stored, as a JSON array\n"
        << "Without --json each transcript's text is printed, newest first, with a blank line between.\n";
    return 2;
}

}  // namespace

int runHistoryCommand(const QStringList& args) {
    std::optional<qsizetype> last;
    bool json = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--json") {
            json = true;
        } else if (arg == u"--last") {
            if (i + 1 >= args.size()) return usage(QStringLiteral("--last needs a number"));
            bool ok = false;
            const int n = args[++i].toInt(&ok);
            if (!ok || n < 1) return usage(QStringLiteral("--last needs a number of 1 or more, not \"%1\"").arg(args[i]));
            last = n;
        } else if (arg == u"--help" || arg == u"-h") {
            usage({});
            return 0;
        } else {
            return usage(QStringLiteral("unknown argument \"%1\"").arg(arg));
        }
    }

    // Read-only: the command never creates, repairs or backs up the file.
    const QString path = QDir(SussoStorage::appDirectory()).filePath(HistoryStore::fileName);
    QList<HistoryEntry> entries;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "Couldn't read the history file “" << path << "”: " << file.errorString() << '\n';
            return 1;
        }
        auto decoded = HistoryJson::decode(file.readAll());
        if (!decoded) {
            QTextStream(stderr) << decoded.error().message << " (" << path << ")\n";
            return 1;
        }
        entries = std::move(*decoded);
    }
    if (last && entries.size() > *last) entries.resize(*last);

    QTextStream out(stdout);
    if (json) {
        out << HistoryJson::encode(entries) << '\n';
        return 0;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i) out << '\n';
        out << entries[i].text << '\n';
    }
    return 0;
}
