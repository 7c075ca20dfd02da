/*
 * Prints saved transcripts straight from the history files. Arguments are checked first, then the
 * entries of the pending file and the main file are merged, cut to the number asked for and
 * written as text or JSON. Entries go to standard output and problems to standard error, so piped
 * output stays clear of messages. The exit code is 2 for bad arguments and 1 when a file could not
 * be read or decoded.
 */
#include "cli/HistoryCommand.h"

#include "core/RegularFile.h"
#include "history/HistoryEntry.h"
#include "history/HistoryStore.h"
#include "services/SussoStorage.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QSet>

namespace {

// The usage, on standard output when asked for with --help and after the problem otherwise.
int usage(const QString& problem) {
    QTextStream out(problem.isEmpty() ? stdout : stderr);
    if (!problem.isEmpty()) out << "susso history: " << problem << '\n';
    out << "Usage: susso history [--last N] [--json]\n"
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
            // Steps over the number so that the loop doesn't take it for an argument. toInt also
            // fails on trailing letters and on overflow.
            const int n = args[++i].toInt(&ok);
            if (!ok || n < 1) return usage(QStringLiteral("--last needs a number of 1 or more, not \"%1\"").arg(args[i]));
            last = n;
        } else if (arg == u"--help" || arg == u"-h") {
            // The 2 that usage returns is meant for mistakes, so it is dropped here.
            usage({});
            return 0;
        } else {
            return usage(QStringLiteral("unknown argument \"%1\"").arg(arg));
        }
    }

    // Read-only: the command never creates, repairs or backs up the file, and reads only an
    // ordinary file (a FIFO in its place must not make it wait).
    const QDir folder(SussoStorage::appDirectory());
    QList<HistoryEntry> entries;
    QSet<QUuid> pendingIds;
    int status = 0;
    // The pending file has to come first: its entries then lead the list, and its ids are known
    // before the main file is filtered.
    for (const QString& name : {HistoryStore::pendingFileName, HistoryStore::fileName}) {
        const QString path = folder.filePath(name);
        const Result<std::optional<QByteArray>> file = RegularFile::read(path);
        if (!file) {
            QTextStream(stderr) << "Couldn't read the history: " << file.error().message << '\n';
            // The other file is still printed; the exit code alone remembers the failure.
            status = 1;
            continue;
        }
        if (!*file) continue;
        auto decoded = HistoryJson::decodeSalvaging(**file);
        if (!decoded) {
            QTextStream(stderr) << decoded.error().message << " (" << path << ")\n";
            // Contents that can't be decoded at all end the command before anything is printed,
            // while single bad entries are only counted and left out.
            return 1;
        }
        if (decoded->unreadable > 0)
            QTextStream(stderr) << decoded->unreadable << " of the entries in " << path
                                << " could not be read and are left out; the first: " << decoded->firstProblem << ".\n";
        // Transcripts saved while history.json could not be read are newer than all of it.
        const bool pending = name == HistoryStore::pendingFileName;
        for (HistoryEntry& entry : decoded->entries) {
            if (pending) pendingIds.insert(entry.id);
            else if (pendingIds.contains(entry.id)) continue;
            entries.append(std::move(entry));
        }
    }
    // Cut after merging, so N counts over both files. Without the size check, resize would pad a
    // short list with blank entries.
    if (last && entries.size() > *last) entries.resize(*last);

    QTextStream out(stdout);
    if (json) {
        out << HistoryJson::encode(entries) << '\n';
        return status;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i) out << '\n';
        out << entries[i].text << '\n';
    }
    return status;
}
