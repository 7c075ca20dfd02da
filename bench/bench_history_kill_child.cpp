// The child of bench/history_kill_trial.sh. "run DIR" adds entries to the history store in DIR
// in bursts and, after each write has reached the disk, prints how many entries are finished.
// "check DIR N" exits 0 when DIR/history.json decodes and holds the N newest finished entries
// ("entry N" … "entry 1"), 3 when it doesn't decode, 4 when a finished entry is missing.
// (No benchmark runs here; it is built with the others.)
#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

namespace {

int check(const QString& dir, int finished) {
    QFile file(QDir(dir).filePath("history.json"));
    if (!file.exists()) return finished == 0 ? 0 : 4;
    if (!file.open(QIODevice::ReadOnly)) return 3;
    const auto decoded = HistoryJson::decode(file.readAll());
    if (!decoded) return 3;
    // Newest first: the file may hold more than was reported finished, never less.
    const qsizetype total = decoded->size();
    if (total < finished) return 4;
    for (qsizetype i = 0; i < total; ++i)
        if ((*decoded)[i].text != QStringLiteral("entry %1").arg(total - i)) return 4;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "check") return check(args[2], args[3].toInt());
    if (args.size() != 3 || args[1] != "run") {
        std::fprintf(stderr, "usage: %s run DIR | check DIR N\n", argv[0]);
        return 2;
    }
    HistoryStore store(args[2]);
    int added = int(store.entries().size());
    auto burst = [&] {
        const int n = 1 + int(QRandomGenerator::global()->bounded(4));
        for (int i = 0; i < n; ++i) store.add(HistoryEntry::make(QStringLiteral("entry %1").arg(++added), 1, 1, HistoryEntry::Source::listen, std::nullopt));
    };
    QObject::connect(&store.saver(), &DebouncedFileWriter::written, &app, [&](bool ok) {
        if (ok && !store.saver().hasPending()) {
            std::printf("%d\n", added);
            std::fflush(stdout);
            burst();
        }
    });
    burst();
    return app.exec();
}
