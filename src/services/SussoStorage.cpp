/*
 * Chooses the folders for application data and recordings, tightens their permissions, and follows
 * a recording through its life by file name. A new take is "susso-…"; keepFailedRecording()
 * renames it to "failed-…", and takeStockOfRecordings() renames leftovers to "unfinished-…".
 * keptRecording() reads those names back, and the sweep decides by name and age what to delete. No
 * index is kept beside the files, so the code that writes a name and the code that parses it must
 * change together.
 */
#include "services/SussoStorage.h"

#include "core/Clock.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t privateFolder = 0700;
constexpr mode_t privateFile = 0600;

void chmodQuietly(const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); }

// A folder only this user can enter: created 0700 if missing, refused if it is a link,
// not a folder or owned by someone else; an existing one of ours is tightened to 0700.
bool ensurePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // Passing the mode to mkdir leaves no moment when the new folder is open to others. EEXIST is
    // not a failure yet: whatever already has that name still has to pass the checks below.
    if (::mkdir(native.constData(), privateFolder) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat looks at the link itself, so a link to a folder fails the S_ISDIR test; stat would
    // follow it and accept the target.
    if (::lstat(native.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    if ((st.st_mode & 0777) != privateFolder) ::chmod(native.constData(), privateFolder);
    return true;
}

}  // namespace

namespace SussoStorage {

QString appDirectory() {
    // Created 0700 from the start. Without a data location, a private per-user folder in the
    // temporary directory stands in (never a shared, guessable one).
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!base.isEmpty() && QDir().mkpath(base)) {
        const QString dir = base + QStringLiteral("/Susso");
        ensurePrivateFolder(dir);
        return dir;
    }
    const QString fallback = QDir::tempPath() + QStringLiteral("/Susso-%1").arg(::getuid());
    ensurePrivateFolder(fallback);
    return fallback;
}

QString subdirectory(const QString& name) {
    const QString dir = appDirectory() + u'/' + name;
    ensurePrivateFolder(dir);
    return dir;
}

QString recordingsDirectory() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString preferred;
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        preferred = runtime + QStringLiteral("/susso");
    else
        preferred = QDir::tempPath() + QStringLiteral("/susso-%1").arg(::getuid());
    // A refused folder, such as one that another user made first under the temporary directory,
    // sends recordings to the application directory.
    if (ensurePrivateFolder(preferred)) return preferred;
    const QString fallback = appDirectory() + QStringLiteral("/recordings");
    ensurePrivateFolder(fallback);
    return fallback;
}

QString tempRecordingPath(const QString& prefix) { return recordingPathIn(recordingsDirectory(), prefix); }

QString recordingPathIn(const QString& folder, const QString& prefix) {
    // Without braces the id is 36 characters long, the length tagOf() counts back from the end.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return folder + QStringLiteral("/susso-") + prefix + u'-' + uuid + QStringLiteral(".wav");
}

void protectFile(const QString& path) { chmodQuietly(path, privateFile); }

void secureDataDirectories() {
    const QString app = appDirectory();
    chmodQuietly(app, privateFolder);
    for (const char* name : {whisperModelsFolder, largeWhisperModelsFolder}) {
        const QString sub = app + u'/' + QString::fromLatin1(name);
        // Model folders are tightened only where they exist; none is created here.
        if (QFileInfo(sub).isDir()) chmodQuietly(sub, privateFolder);
    }
    secureExistingFiles(app);
}

void secureExistingFiles(const QString& directory) {
    QDir dir(directory);
    if (!dir.exists()) return;
    const auto entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& info : entries) {
        // chmod follows links, so a link in this folder would change the mode of a file elsewhere.
        if (info.isSymLink() || !info.isFile()) continue;
        const QString ext = info.suffix().toLower();
        // A backup named "a.json.corrupt-1" has the suffix "corrupt-1", so it is recognised by its
        // whole name instead.
        if (ext == u"json" || ext == u"wav" || info.fileName().contains(QStringLiteral(".corrupt-")))
            protectFile(info.filePath());
    }
}

void sweepStrandedRecordings() {
    const QDateTime now = Clock::shared().wallNow();
    const QDateTime hourAgo = now.addSecs(-3600);
    const QDateTime weekAgo = now.addDays(-7);
    QDir dir(recordingsDirectory());
    const auto entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (info.suffix() != u"wav") continue;
        const QDateTime modified = info.lastModified();
        if (name.startsWith(QStringLiteral("susso-"))) {
            // A file whose time cannot be read counts as expired, so it cannot stay for good.
            if (!modified.isValid() || modified < hourAgo) QFile::remove(info.filePath());
        } else if (const auto kept = keptRecording(info.filePath())) {
            // An unfinished take's file time is when it was offered.
            const bool expired = kept->unfinished ? (!modified.isValid() || modified < hourAgo) : kept->recordedAt < weekAgo;
            if (expired) QFile::remove(info.filePath());
        }
    }
}

namespace {

const QString failedPrefix = QStringLiteral("failed-");
const QString unfinishedPrefix = QStringLiteral("unfinished-");
constexpr qint64 wavHeader = 44;
// 16000 samples a second of 2 bytes each, in one channel, make 32000.
constexpr double bytesPerSecond = 32000;  // 16 kHz, 16-bit mono

// "susso-<tag>-<id>.wav" → "<tag>-<id>", or nothing.
std::optional<QString> recordingStem(const QString& name) {
    if (!name.startsWith(QStringLiteral("susso-")) || !name.endsWith(QStringLiteral(".wav"))) return std::nullopt;
    // Drops the 6 characters of "susso-" and the 4 of ".wav".
    return name.mid(6).chopped(4);
}

// "<tag>-<id>" → the tag; the id is a UUID, which has dashes of its own.
QString tagOf(const QString& stem) {
    // A UUID is 36 characters and the dash before it makes 37. "listen-2-<uuid>" has 45, so the
    // first 8 are kept: "listen-2". Cutting at the last dash would leave most of the UUID in the
    // tag.
    if (stem.size() > 37 && stem[stem.size() - 37] == u'-' && !QUuid::fromString(stem.right(36)).isNull())
        return stem.left(stem.size() - 37);
    // For an id that is not a UUID the last dash divides: "live-7" gives "live". A stem without a
    // dash is all tag.
    const qsizetype dash = stem.lastIndexOf(u'-');
    return dash > 0 ? stem.left(dash) : stem;
}

QString renamedInPlace(const QString& path, const QString& prefix, qint64 stamp, const QString& stem) {
    const QFileInfo info(path);
    const QString target = info.dir().filePath(prefix + QString::number(stamp) + u'-' + stem + QStringLiteral(".wav"));
    // QFile::rename does not overwrite an existing file; a failure comes back as an empty string,
    // with the recording still under its old name.
    return QFile::rename(path, target) ? target : QString();
}

}  // namespace

QString keepFailedRecording(const QString& path) {
    const std::optional<QString> stem = recordingStem(QFileInfo(path).fileName());
    // A name already starting with "failed-" has no stem, so a second call does not stamp it
    // again.
    if (!stem) return path;
    // The stamp is the time of this call, and the sweep counts the week from it.
    const QString kept = renamedInPlace(path, failedPrefix, Clock::shared().wallNow().toSecsSinceEpoch(), *stem);
    return kept.isEmpty() ? path : kept;
}

std::optional<KeptRecording> keptRecording(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!name.endsWith(QStringLiteral(".wav"))) return std::nullopt;
    KeptRecording kept;
    QString rest;
    if (name.startsWith(failedPrefix)) {
        rest = name.mid(failedPrefix.size()).chopped(4);
    } else if (name.startsWith(unfinishedPrefix)) {
        rest = name.mid(unfinishedPrefix.size()).chopped(4);
        kept.unfinished = true;
    } else {
        return std::nullopt;
    }
    // The stamp ends at the first dash, since the tag and the id may hold more:
    // "1700000000-listen-2-<id>" splits into 1700000000 and "listen-2-<id>".
    const qsizetype dash = rest.indexOf(u'-');
    bool ok = false;
    const qint64 stamp = rest.left(dash).toLongLong(&ok);
    // Without a dash, left(-1) returns the whole text, which could still parse as a number, so the
    // dash is tested as well.
    if (dash <= 0 || !ok) return std::nullopt;
    kept.path = path;
    kept.tag = tagOf(rest.mid(dash + 1));
    kept.recordedAt = QDateTime::fromSecsSinceEpoch(stamp);
    // A file of 96044 bytes holds 96000 of audio, or 3 seconds. One shorter than its header counts
    // as 0.
    kept.seconds = std::max<double>(0, double(info.size() - wavHeader) / bytesPerSecond);
    return kept;
}

QList<KeptRecording> takeStockOfRecordings() {
    QDir dir(recordingsDirectory());
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        const std::optional<QString> stem = recordingStem(info.fileName());
        // Takes kept earlier start with another prefix and are passed over, keeping their stamp
        // and their file time.
        if (!stem) continue;
        // No recorder runs before launch is over, so this one's run ended mid-take.
        const QString tag = tagOf(*stem);
        // More than 0.3 seconds means over 9600 bytes after the header.
        const bool worthHearing = (tag == u"dictate" || tag == u"live" || tag.startsWith(QStringLiteral("listen"))) &&
                                  double(info.size() - wavHeader) / bytesPerSecond > 0.3;
        if (!worthHearing) {
            QFile::remove(info.filePath());
            continue;
        }
        // The last write stands for the recording time. It has to go into the name before the file
        // time is set to now below.
        const QString renamed =
            renamedInPlace(info.filePath(), unfinishedPrefix, info.lastModified().toSecsSinceEpoch(), *stem);
        if (renamed.isEmpty()) continue;
        // From now it counts as offered: the hourly sweep starts from here.
        QFile file(renamed);
        if (file.open(QIODevice::ReadWrite)) file.setFileTime(Clock::shared().wallNow(), QFileDevice::FileModificationTime);
    }
    // Sweeping before the renames would delete a take from yesterday by its old file time, before
    // the user was offered it.
    sweepStrandedRecordings();

    QList<KeptRecording> kept;
    // The folder is listed again because the renames and the sweep have changed what it holds.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        if (auto recording = keptRecording(info.filePath())) kept << *recording;
    std::sort(kept.begin(), kept.end(), [](const KeptRecording& a, const KeptRecording& b) { return a.recordedAt < b.recordedAt; });
    return kept;
}

}  // namespace SussoStorage
