/*
 * Checks where recordings and data files are put, which permission bits they get, and which files
 * are removed, renamed or offered again at launch. The tests run against a temporary home folder
 * that the whole class shares, so files written by one test are still there for the next, and a
 * test that needs an empty folder clears it first. The usual pattern is to create a file with a
 * chosen mode and age, call a storage function, then read the mode or the folder listing back from
 * disk. The last test covers atomic writes, including one that must fail.
 */
#include "services/SussoStorage.h"
#include "core/AtomicFile.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>
#include <utime.h>

namespace {

// Uses lstat, so a symbolic link reports on itself and not on its target. A failed lookup gives
// -1, which can't equal a real mode, so a missing file fails the comparison. The mask drops the
// file type: 0100600 becomes 0600.
int modeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return st.st_mode & 0777;
}

// Writes a one-byte file with the given mode and age; answers whether it could.
[[nodiscard]] bool touch(const QString& path, int mode = 0644, qint64 ageSeconds = 0) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write("x");
    // Closed before the mode and times are set: the buffered byte is flushed here, and a later
    // write would move the modification time back to now.
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
    if (ageSeconds) {
        // Both access and modification time move back, so the file looks ageSeconds old at once,
        // without waiting.
        const time_t when = time(nullptr) - ageSeconds;
        utimbuf times{when, when};
        ::utime(QFile::encodeName(path).constData(), &times);
    }
    return true;
}

}  // namespace

class StorageTest : public QObject {
    Q_OBJECT
    TempHome home;

private slots:
    void dataDirectoryIsPrivateAndModelFoldersAreNotCreated() {
        const QString app = SussoStorage::appDirectory();
        QCOMPARE(app, home.dataHome() + "/Susso");
        ::chmod(QFile::encodeName(app).constData(), 0755);
        // The folder was just loosened to 0755, so the 0700 below can only come from this call.
        SussoStorage::secureDataDirectories();
        QCOMPARE(modeOf(app), 0700);
        // Securing must not create the model folders as a side effect. Once one exists, as in the
        // second half, it is tightened like its parent.
        QVERIFY(!QFileInfo::exists(app + "/whisper-models"));
        QVERIFY(!QFileInfo::exists(app + "/whisperkit-models"));

        QDir().mkpath(app + "/whisper-models");
        ::chmod(QFile::encodeName(app + "/whisper-models").constData(), 0755);
        SussoStorage::secureDataDirectories();
        QCOMPARE(modeOf(app + "/whisper-models"), 0700);
    }

    // Each file starts at 0644, so 0600 shows that the name was matched and 0644 that the file was
    // left alone. The corrupt backup doesn't end in .json yet still counts, and the case of the
    // extension makes no difference.
    void dataFilesAreProtectedByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        QTest::newRow("history") << "history.json" << 0600;
        QTest::newRow("corrupt backup") << "history.json.corrupt-2026-12-13T10-00-00" << 0600;
        QTest::newRow("upper-case WAV") << "take.WAV" << 0600;
        QTest::newRow("upper-case JSON") << "notes.JSON" << 0600;
        QTest::newRow("text file") << "readme.txt" << 0644;
        QTest::newRow("no extension") << "LOCK" << 0644;
    }
    void dataFilesAreProtectedByName() {
        QFETCH(QString, name);
        QFETCH(int, expected);
        const QString dir = SussoStorage::appDirectory();
        QVERIFY(touch(dir + "/" + name, 0644));
        SussoStorage::secureDataDirectories();
        QCOMPARE(modeOf(dir + "/" + name), expected);
    }

    void filesInSubfoldersAreLeftAlone() {
        // touch creates no folders, so the next line also relies on subdirectory having made this
        // one.
        const QString sub = SussoStorage::subdirectory("whisper-models");
        QVERIFY(touch(sub + "/model.json", 0644));
        // Securing covers files directly in the given folder and doesn't descend: a .json file
        // would be tightened at the top level but keeps 0644 here.
        SussoStorage::secureExistingFiles(SussoStorage::appDirectory());
        QCOMPARE(modeOf(sub + "/model.json"), 0644);
    }

    void recordingsFolderIsPrivateAndNamesAreUnique() {
        const QString a = SussoStorage::tempRecordingPath("listen-3");
        const QString b = SussoStorage::tempRecordingPath("listen-3");
        QVERIFY(a != b);
        QCOMPARE(QFileInfo(a).absolutePath(), home.runtimeDir() + "/susso");
        QCOMPARE(modeOf(home.runtimeDir() + "/susso"), 0700);
        // The tag is followed by an upper-case UUID without braces. The tag may hold a hyphen and
        // a number itself, as listen-3 does.
        static const QRegularExpression name(
            "^susso-listen-3-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.wav$");
        QVERIFY2(name.match(QFileInfo(a).fileName()).hasMatch(), qPrintable(a));
        // Only a path is handed out; creating the file is left to the caller.
        QVERIFY(!QFileInfo::exists(a));
    }

    void aRecordingsFolderThatIsNotOursIsNeverUsed() {
        // A link planted where the folder should be (pointing at a shared place) is refused.
        const QString planted = home.runtimeDir() + "/susso";
        // A link can't be made over an existing path, so the folder left by earlier tests has to
        // go first.
        QDir(planted).removeRecursively();
        QDir().mkpath(home.path() + "/shared");
        QVERIFY(QFile::link(home.path() + "/shared", planted));
        const QString dir = SussoStorage::recordingsDirectory();
        // With the runtime folder refused, recordings fall back to a private folder under the
        // app's own data.
        QCOMPARE(dir, SussoStorage::appDirectory() + "/recordings");
        QCOMPARE(modeOf(dir), 0700);
        // Removes the link and not the folder it points to, so later tests get the runtime folder
        // again.
        QFile::remove(planted);
    }

    void sweepRemovesOnlyOldRecordings() {
        const QString dir = SussoStorage::recordingsDirectory();
        const QString old = dir + "/susso-listen-1-OLD.wav";
        const QString recent = dir + "/susso-listen-2-NEW.wav";
        const QString otherKind = dir + "/susso-dictate-OLD.m4a";
        const QString notOurs = dir + "/voice-OLD.wav";
        // Two hours is old enough to be swept and ten minutes is not. The other two files are
        // older still at five hours and stay, so age alone doesn't condemn a file; its name has to
        // fit as well.
        QVERIFY(touch(old, 0600, 2 * 3600));
        QVERIFY(touch(recent, 0600, 10 * 60));
        QVERIFY(touch(otherKind, 0600, 5 * 3600));
        QVERIFY(touch(notOurs, 0600, 5 * 3600));
        SussoStorage::sweepStrandedRecordings();
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(recent));
        QVERIFY(QFileInfo::exists(otherKind));
        QVERIFY(QFileInfo::exists(notOurs));
    }

    // At launch: what a run that ended mid-take left becomes an unfinished take to offer (when
    // it holds enough audio to be worth it), kept takes are offered until they expire, and
    // nothing else in the folder is touched.
    void launchTakesStockOfKeptRecordings() {
        const QString dir = SussoStorage::recordingsDirectory();
        // Clears what earlier tests left, because the complete listing is compared further down.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        const QString id = "6F9619FF-8B86-D011-B42D-00CF4FC964FF";
        // Read once, so that the times in file names and the modification times agree to the
        // second.
        const qint64 now = time(nullptr);
        auto audio = [&](const QString& name, double seconds, qint64 age) {
            const QString path = dir + "/" + name;
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly)) return false;
            // A length is 44 bytes plus 32000 for each second, so 0.1 s makes 3244 bytes. The
            // content is zeros throughout, so the seconds reported later can only come from the
            // file size.
            f.write(QByteArray(44 + qsizetype(seconds * 32000), '\0'));
            f.close();
            const time_t when = now - age;
            utimbuf times{when, when};
            return ::utime(QFile::encodeName(path).constData(), &times) == 0;
        };
        QVERIFY(audio("susso-dictate-" + id + ".wav", 1, 2 * 3600));
        QVERIFY(audio("susso-listen-3-" + id + ".wav", 2, 600));
        // As long as the dictate take above, yet neither offered nor left in the folder, so length
        // isn't the only test. The 0.1 s take below goes as well.
        QVERIFY(audio("susso-rewrite-" + id + ".wav", 1, 600));
        QVERIFY(audio("susso-live-" + id + ".wav", 0.1, 600));
        // Eight days is past the expiry of a failed take, while the one-day-old take on the next
        // line is still offered.
        QVERIFY(audio(QString("failed-%1-dictate-%2.wav").arg(now - 8 * 86400).arg(id), 1, 8 * 86400));
        QVERIFY(audio(QString("failed-%1-listen-0-%2.wav").arg(now - 86400).arg(id), 1, 86400));
        QVERIFY(audio(QString("unfinished-%1-live-%2.wav").arg(now - 3 * 3600).arg(id), 1, 2 * 3600));
        QVERIFY(audio("voice.wav", 1, 5 * 3600));

        const QList<SussoStorage::KeptRecording> kept = SussoStorage::takeStockOfRecordings();
        QStringList offered;
        for (const auto& k : kept) offered << QStringLiteral("%1 %2 %3").arg(k.tag, k.unfinished ? "unfinished" : "failed").arg(k.seconds);
        // Oldest first: one day, two hours, ten minutes. Each entry joins tag, state and seconds,
        // so one comparison covers order and content.
        QCOMPARE(offered, (QStringList{"listen-0 failed 1", "dictate unfinished 1", "listen-3 unfinished 2"}));
        // The susso- name carries no time, so this one comes from the file's modification time.
        QCOMPARE(kept[1].recordedAt.toSecsSinceEpoch(), now - 2 * 3600);
        QStringList left = QDir(dir).entryList(QDir::Files, QDir::Name);
        left.removeAll("voice.wav");
        // Interrupted takes are renamed on disk with their time and tag, susso-dictate-ID.wav
        // becoming unfinished-TIME-dictate-ID.wav. Expired and unwanted files are gone.
        QCOMPARE(left, (QStringList{QString("failed-%1-listen-0-%2.wav").arg(now - 86400).arg(id),
                                    QString("unfinished-%1-dictate-%2.wav").arg(now - 2 * 3600).arg(id),
                                    QString("unfinished-%1-listen-3-%2.wav").arg(now - 600).arg(id)}));
        QVERIFY(QFile::exists(dir + "/voice.wav"));
        QVERIFY(!SussoStorage::keptRecording(dir + "/voice.wav"));

        // A failed take keeps its audio under a name the hourly sweep passes by.
        QVERIFY(audio("susso-dictate-" + id + ".wav", 1, 0));
        const QString failed = SussoStorage::keepFailedRecording(dir + "/susso-dictate-" + id + ".wav");
        QVERIFY2(QFileInfo(failed).fileName().startsWith("failed-"), qPrintable(failed));
        // The tag is read back out of the new name, so renaming must preserve it.
        QCOMPARE(SussoStorage::keptRecording(failed)->tag, QString("dictate"));
    }

    void atomicWritesReplaceWholeFilesWithTheirPermissions() {
        const QString path = SussoStorage::appDirectory() + "/atomic.json";
        QVERIFY(writeFileAtomically(path, "first").has_value());
        QVERIFY(writeFileAtomically(path, "second").has_value());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("second"));
        QCOMPARE(modeOf(path), 0600);
        // The temporary file sits beside the target as atomic.json.tmp-*, and none may remain
        // after a successful write.
        QCOMPARE(QDir(SussoStorage::appDirectory()).entryList({"atomic.json.tmp-*"}).size(), 0);

        // Parent folders aren't created by the writer, so it fails at its first step, the
        // temporary file, and returns an error with a readable message.
        const auto failed = writeFileAtomically(home.path() + "/missing/folder/x.json", "x");
        QVERIFY(!failed);
        QVERIFY2(failed.error().message.startsWith("Couldn't create a temporary file for"),
                 qPrintable(failed.error().message));
    }
};

QTEST_GUILESS_MAIN(StorageTest)
#include "test_storage.moc"
