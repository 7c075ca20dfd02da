#include "services/SussoStorage.h"

#include "core/Clock.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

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
    if (::mkdir(native.constData(), privateFolder) != 0 && errno != EEXIST) return false;
    struct stat st {};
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
    if (ensurePrivateFolder(preferred)) return preferred;
    const QString fallback = appDirectory() + QStringLiteral("/recordings");
    ensurePrivateFolder(fallback);
    return fallback;
}

QString tempRecordingURL(const QString& prefix) {
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return recordingsDirectory() + QStringLiteral("/susso-") + prefix + u'-' + uuid + QStringLiteral(".wav");
}

void protectFile(const QString& path) { chmodQuietly(path, privateFile); }

void secureDataDirectories() {
    const QString app = appDirectory();
    chmodQuietly(app, privateFolder);
    for (const char* name : {whisperModelsFolder, largeWhisperModelsFolder}) {
        const QString sub = app + u'/' + QString::fromLatin1(name);
        if (QFileInfo(sub).isDir()) chmodQuietly(sub, privateFolder);
    }
    secureExistingFiles(app);
}

void secureExistingFiles(const QString& directory) {
    QDir dir(directory);
    if (!dir.exists()) return;
    const auto entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& info : entries) {
        if (info.isSymLink() || !info.isFile()) continue;
        const QString ext = info.suffix().toLower();
        if (ext == u"json" || ext == u"wav" || info.fileName().contains(QStringLiteral(".corrupt-")))
            protectFile(info.filePath());
    }
}

void sweepStrandedRecordings() {
    const QDateTime cutoff = Clock::shared().wallNow().addSecs(-3600);
    QDir dir(recordingsDirectory());
    const auto entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (!name.startsWith(QStringLiteral("susso-")) || info.suffix() != u"wav") continue;
        const QDateTime modified = info.lastModified();
        if (!modified.isValid() || modified < cutoff) QFile::remove(info.filePath());
    }
}

}  // namespace SussoStorage
