// The history store over real files: the debounced writer, the cap, the flush at exit and what
// happens to a file that can't be read.
#include "history/CorruptBackups.h"
#include "history/HistoryStore.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

    // Something under the name that can't be opened, or must not be (it would block, is not
    // a file, or is far larger than a history): it is never read, never written over nor copied,
    // new entries go to the pending file beside it, the user is told once, and a start that can
    // read history.json again merges them in.
    void aFileThatCannotBeOpenedIsNeverWrittenOver_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a link that loops") << "loop";
        QTest::newRow("a file of gigabytes") << "oversized";
    }
    void aFileThatCannotBeOpenedIsNeverWrittenOver() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("history.json");
        const QByteArray native = QFile::encodeName(path);
        if (kind == "fifo") QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        if (kind == "folder") QVERIFY(QDir().mkdir(path));
        if (kind == "loop") QVERIFY(QFile::link(path, path));
        if (kind == "oversized") {
            QFile huge(path);  // sparse: no disk is spent on it
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(HistoryStore::largestFile + 1));
        }
        struct stat before {};
        QCOMPARE(::lstat(native.constData(), &before), 0);

        QString saved;
        {
            HistoryStore store(dir.path());  // a FIFO would block here if it were opened for reading
            QVERIFY(store.entries().isEmpty());
            const QStringList problems = store.takeProblems();
            QCOMPARE(problems.size(), 1);
            QVERIFY2(problems.first().contains("history.pending.json"), qPrintable(problems.first()));
            QVERIFY(store.takeProblems().isEmpty());
            store.add(entry("kept beside it"));
            store.flushSync();
            saved = store.savePath();
        }
        QCOMPARE(saved, dir.filePath("history.pending.json"));
        QVERIFY(QDir(dir.path()).entryList({"history.corrupt*"}).isEmpty());
        struct stat after {};
        QCOMPARE(::lstat(native.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        {
            // Still not readable: the pending entries are the history, and new ones join them.
            HistoryStore store(dir.path());
            QCOMPARE(store.entries().size(), 1);
            store.add(entry("second"));
            store.flushSync();
            QCOMPARE(onDisk(dir.filePath("history.pending.json"))->size(), 2);
        }

        // Put right by the user: the next start merges the pending entries in front of the old ones.
        QFile::remove(path);
        QDir(path).removeRecursively();
        const HistoryEntry old = entry("from before");
        QVERIFY(writeFile(path, HistoryJson::encode(QList<HistoryEntry>{old})));
        HistoryStore store(dir.path());
        QCOMPARE(store.entries().size(), 3);
        QCOMPARE(store.entries()[0].text, QStringLiteral("second"));
        QCOMPARE(store.entries()[2], old);
        QVERIFY(store.takeProblems().isEmpty());
        store.flushSync();
        QCOMPARE(onDisk(path)->size(), 3);
        QVERIFY(!QFile::exists(dir.filePath("history.pending.json")));
    }

    // A save that fails stays pending: it is retried on a timer and at the next change, the user
    // is told once per trouble, and the flush at exit still writes it once the disk is back.
    void aFailedSaveIsKeptAndRetried() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("data");
        const QString away = dir.filePath("away");
        HistoryStore store(folder, nullptr, 200);
        QSignalSpy problems(&store, &HistoryStore::problemFound);
        QSignalSpy writes(&store.saver(), &DebouncedFileWriter::written);
        // The folder gone (as good as full): every write fails.
        QVERIFY(QDir().rename(folder, away));
        store.add(entry("one"));
        QVERIFY(writes.wait(3000));
        QCOMPARE(writes.last().first().toBool(), false);
        QVERIFY(store.saver().hasPending());
        QVERIFY(writes.wait(3000));  // tried again by itself
        QCOMPARE(writes.last().first().toBool(), false);
        store.add(entry("two"));
        QVERIFY(writes.wait(3000));
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().first().toString().startsWith("Susso can't save your history: "),
                 qPrintable(problems.first().first().toString()));

        // Space back: the flush at exit writes both.
        QVERIFY(QDir().rename(away, folder));
        store.flushSync();
        QVERIFY(!store.saver().hasPending());
        QCOMPARE(onDisk(store.filePath())->size(), 2);
    }

    // A file with entries that can't be read keeps the ones that can, in order, and the whole
    // file in a copy; a file of more entries than the cap is copied before the first save trims it.
    void readableEntriesAreSalvagedAndAnOverlongFileIsCopiedBeforeTrimming() {
        QTemporaryDir dir;
        const QString path = dir.filePath("history.json");
        QJsonArray list = QJsonDocument::fromJson(HistoryJson::encode(QList<HistoryEntry>{entry("a"), entry("b")})).array();
        list.insert(1, QJsonObject{{"id", 42}, {"text", "wrong id"}});
        const QByteArray bytes = QJsonDocument(list).toJson(QJsonDocument::Compact);
        QVERIFY(writeFile(path, bytes));
        {
            HistoryStore store(dir.path());
            QCOMPARE(store.entries().size(), 2);
            QCOMPARE(store.entries()[1].text, QStringLiteral("b"));
            const QStringList problems = store.takeProblems();
            QCOMPARE(problems.size(), 1);
            QVERIFY2(problems.first().startsWith("One entry of your history could not be read"), qPrintable(problems.first()));
            QCOMPARE(backups(dir.path()).size(), 1);
            QFile copy(dir.filePath(backups(dir.path()).first()));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), bytes);
        }

        QList<HistoryEntry> many;
        for (int i = 0; i < 1200; ++i) many << entry(QString::number(i));
        const QByteArray full = HistoryJson::encode(many);
        QVERIFY(writeFile(path, full));
        HistoryStore store(dir.path());
        QCOMPARE(store.entries().size(), 1200);
        store.add(entry("new"));
        store.flushSync();
        QCOMPARE(onDisk(path)->size(), 1000);
        const QStringList copies = QDir(dir.path()).entryList({"history.untrimmed-*.json"}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(onDisk(dir.filePath(copies.first()))->size(), 1200);
    }
};

QTEST_GUILESS_MAIN(HistoryStoreTest)
#include "test_history_store.moc"
