// A room includes only itself and the rooms below it in the top CMakeLists' room order. This
// reads every source file's `#include "room/…"` lines and names each arrow that runs upwards.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The rooms, lowest first, as the top CMakeLists lists them.
QStringList roomOrder(const QString& sourceDir) {
    QFile file(sourceDir + "/CMakeLists.txt");
    if (!file.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression line("set\\(SUSSO_ROOMS ([^)]*)\\)");
    const auto match = line.match(QString::fromUtf8(file.readAll()));
    return match.hasMatch() ? match.captured(1).split(' ', Qt::SkipEmptyParts) : QStringList();
}

// The room a path under src/ belongs to: the longest room that is a prefix of it.
int roomOf(const QString& path, const QStringList& rooms) {
    int best = -1;
    for (int i = 0; i < rooms.size(); ++i)
        if (path.startsWith(rooms[i] + '/') && (best < 0 || rooms[i].size() > rooms[best].size())) best = i;
    return best;
}

// Every include that reaches a room above its own, as "file includes header".
QStringList upwardIncludes(const QString& srcDir, const QStringList& rooms) {
    static const QRegularExpression include("^\\s*#\\s*include\\s+\"([^\"]+)\"", QRegularExpression::MultilineOption);
    QStringList wrong;
    QDirIterator it(srcDir, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(srcDir.size() + 1);
        const int own = roomOf(relative, rooms);
        if (own < 0) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            wrong << relative + " could not be read";
            continue;
        }
        auto matches = include.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext()) {
            const QString header = matches.next().captured(1);
            const int target = roomOf(header, rooms);
            if (target > own) wrong << relative + " includes " + header;
        }
    }
    wrong.sort();
    return wrong;
}

bool write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

}  // namespace

class RoomOrderTest : public QObject {
    Q_OBJECT
private slots:
    void noRoomIncludesARoomAboveIt() {
        const QString source = QStringLiteral(SUSSO_SOURCE_DIR);
        const QStringList rooms = roomOrder(source);
        QVERIFY2(rooms.contains("core") && rooms.contains("app"), "the room order was read");
        QCOMPARE(upwardIncludes(source + "/src", rooms), QStringList());
    }

    // The check itself: a nested room is its own room, and its parent may not reach up into it.
    void theCheckNamesUpwardArrowsInNestedRooms() {
        QTemporaryDir dir;
        const QString src = dir.path() + "/src";
        QVERIFY(write(src + "/core/Clock.h", "#pragma once\n"));
        QVERIFY(write(src + "/bot/face/Face.h", "#include \"core/Clock.h\"\n"));
        QVERIFY(write(src + "/bot/Rig.cpp", "#include \"bot/face/Face.h\"\n#include \"app/Hub.h\"\n"));
        QVERIFY(write(src + "/platform/Desktop.h", "  #  include \"platform/linux/X.h\"\n"));
        const QStringList rooms{"core", "platform", "platform/linux", "bot/face", "bot", "app"};
        QCOMPARE(upwardIncludes(src, rooms),
                 (QStringList{"bot/Rig.cpp includes app/Hub.h", "platform/Desktop.h includes platform/linux/X.h"}));
    }
};

QTEST_GUILESS_MAIN(RoomOrderTest)
#include "test_room_order.moc"
