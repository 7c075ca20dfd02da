/*
 * Runs the built program's face command as a separate process and judges it from outside, by exit
 * code, error output and the PNG it leaves. The single face is compared pixel by pixel with one
 * baked in this process from the same values, while the contact sheet is checked only for its
 * size. Refusals must exit with 2, name the trouble and write no file.
 */
#include "bot/face/PixelFaceBaker.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int code;
    QString err;
};

// Puts "face" before the given arguments and waits up to a minute for the program to end.
// SUSSO_BINARY has to be a string literal supplied by the build.
Run susso(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(SUSSO_BINARY), QStringList{QStringLiteral("face")} + args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

class FaceCommandTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void writesTheFaceItWasAskedFor() {
        const QString out = dir.filePath(QStringLiteral("face.png"));
        const Run run = susso({QStringLiteral("--mood"), QStringLiteral("confused"), QStringLiteral("--t"),
                               QStringLiteral("0.5"), QStringLiteral("--gaze"), QStringLiteral("0.5,-0.5"),
                               QStringLiteral("--blink"), QStringLiteral("--talk"), QStringLiteral("--tint"),
                               QStringLiteral("#ff8000"), QStringLiteral("--grid"), QStringLiteral("38"), out});
        QCOMPARE(run.code, 0);
        FaceBakeInput input;
        input.face = PixelFace::Face::confused;
        input.t = 0.5;
        input.gazeX = 0.5;
        input.gazeY = -0.5;
        input.blink = input.talk = true;
        // The one --tint option sets both colours: #ff8000 has the bytes 255, 128 and 0, which
        // become 1, 128/255 and 0 with full alpha.
        input.tint = input.warm = {1, 128 / 255.0, 0, 1};
        input.cols = 38;
        const QImage expected = PixelFaceBaker::render(input).convertToFormat(QImage::Format_ARGB32);
        // Both sides are brought to ARGB32 first, since images of different formats compare as
        // unequal.
        QCOMPARE(QImage(out).convertToFormat(QImage::Format_ARGB32), expected);
    }

    void drawsAContactSheet() {
        const QString out = dir.filePath(QStringLiteral("sheet.png"));
        QCOMPARE(susso({QStringLiteral("--sheet"), out}).code, 0);
        QCOMPARE(QImage(out).size(), QSize(1280, 1760));
    }

    void refusesWhatItCannotDraw_data() {
        QTest::addColumn<QStringList>("args");
        // A piece of the message that must appear on the error output, so the rest of the wording
        // is free to change.
        QTest::addColumn<QString>("says");
        const QString out = dir.filePath(QStringLiteral("never.png"));
        QTest::newRow("mood") << QStringList{QStringLiteral("--mood"), QStringLiteral("grumpy"), out} << "grumpy";
        QTest::newRow("grid") << QStringList{QStringLiteral("--grid"), QStringLiteral("40"), out} << "38 or 44";
        QTest::newRow("gaze") << QStringList{QStringLiteral("--gaze"), QStringLiteral("left"), out} << "--gaze";
        QTest::newRow("no file") << QStringList{} << "PNG";
    }
    void refusesWhatItCannotDraw() {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        const Run run = susso(args);
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        // The rows share this name and no other slot writes it, so one file left by a refused call
        // would show up here.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("never.png"))));
    }
};

QTEST_GUILESS_MAIN(FaceCommandTest)
#include "test_face_command.moc"
