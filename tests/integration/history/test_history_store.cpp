// The history store over real files: the debounced writer, the cap, the flush at exit and what
// happens to a file that can't be read.
#include "history/CorruptBackups.h"
#include "history/HistoryStore.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

HistoryEntry entry(const QString& text) {
    return HistoryEntry::make(text, 1, 1, HistoryEntry::Source::dictate, QStringLiteral("scribe"));
}

std::optional<QList<HistoryEntry>> onDisk(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    auto decoded = HistoryJson::decode(file.readAll());
    if (!decoded) return std::nullopt;
    return *decoded;
}

QStringList backups(const QString& dir) {
    return QDir(dir).entryList({"history.corrupt-*.json"}, QDir::Files, QDir::Name);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class HistoryStoreTest : public QObject {
    Q_OBJECT
    TempHome home;

private slots:
    // Three adds in quick succession: one write, after the quiet time, holding all three, owner-only.
    void aBurstOfChangesIsOneWrite() {
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        QSignalSpy writes(&store.saver(), &DebouncedFileWriter::written);
        store.add(entry("one"));
        store.add(entry("two"));
        store.add(entry("three"));
        QVERIFY(!QFile::exists(store.filePath()));
        QVERIFY(writes.wait(3000));
        QTest::qWait(600);
        QCOMPARE(writes.size(), 1);
        const auto saved = onDisk(store.filePath());
        QVERIFY(saved);
        QCOMPARE(saved->size(), 3);
        QCOMPARE(saved->first().text, QStringLiteral("three"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(store.filePath()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
        QVERIFY(!store.saver().hasPending());

        // A reopened store reads the same list; deleting and clearing are saved too.
        HistoryStore again(dir.path());
        QCOMPARE(again.entries(), store.entries());
        again.remove(again.entries()[1].id);
        again.flushSync();
        QCOMPARE(onDisk(again.filePath())->size(), 2);
        again.clear();
        again.flushSync();
        QFile file(again.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[]"));
    }

    // The 1001st entry pushes the oldest out, in memory and in the file.
    void keepsTheNewestThousand() {
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        for (int i = 0; i < 1001; ++i) store.add(entry(QString::number(i)));
        QCOMPARE(store.entries().size(), 1000);
        QCOMPARE(store.entries().first().text, QStringLiteral("1000"));
        QCOMPARE(store.entries().last().text, QStringLiteral("1"));
        store.flushSync();
        const auto saved = onDisk(store.filePath());
        QCOMPARE(saved->size(), 1000);
        QCOMPARE(saved->last().text, QStringLiteral("1"));
    }

    // A change made just before exit is on disk after the flush, also while a write is under way.
    void theFlushAtExitWritesTheLastChange() {
        QTemporaryDir dir;
        {
            HistoryStore store(dir.path());
            store.add(entry("first"));
            QSignalSpy writes(&store.saver(), &DebouncedFileWriter::written);
            QVERIFY(writes.wait(3000));
            store.add(entry("last words"));
            QTest::qWait(100);
            store.flushSync();
        }
        const auto saved = onDisk(dir.filePath("history.json"));
        QVERIFY(saved);
        QCOMPARE(saved->size(), 2);
        QCOMPARE(saved->first().text, QStringLiteral("last words"));
    }

    // A file that can't be read: the history starts empty, a copy is kept beside it, the next
    // save replaces the file with valid JSON, and only the three newest copies stay.
    void anUnreadableFileIsCopiedAsideAndBackupsAreRotated() {
        QTemporaryDir dir;
        const QString path = dir.filePath("history.json");
        const QByteArray broken = "[{\"id\": \"not-a-uuid\"";
        QVERIFY(writeFile(path, broken));
        {
            HistoryStore store(dir.path());
            QVERIFY(store.entries().isEmpty());
            QCOMPARE(backups(dir.path()).size(), 1);
            QFile copy(dir.filePath(backups(dir.path()).first()));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), broken);
            store.add(entry("fresh"));
            store.flushSync();
            QCOMPARE(onDisk(path)->size(), 1);
        }
        for (int i = 0; i < 4; ++i) {
            QVERIFY(writeFile(path, "{\"source\": \"dream\"}"));
            HistoryStore store(dir.path());
            QVERIFY(store.entries().isEmpty());
        }
        QCOMPARE(backups(dir.path()).size(), 3);
        QVERIFY(!CorruptBackups::backupCorruptStoreFile(dir.filePath("absent.json")));
    }
};

QTEST_GUILESS_MAIN(HistoryStoreTest)
#include "test_history_store.moc"
