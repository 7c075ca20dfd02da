#include "bot/FaceCommand.h"

#include <QDir>
#include <QTest>

namespace {

// Pixels whose channels differ by more than a couple of grey levels.
qsizetype differingPixels(const QImage& a, const QImage& b) {
    qsizetype count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = ra[x], q = rb[x];
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                std::abs(qBlue(p) - qBlue(q)) > 2 || std::abs(qAlpha(p) - qAlpha(q)) > 2)
                ++count;
        }
    }
    return count;
}

}  // namespace

// Every mood at four instants, against sheets reviewed by eye. Set SUSSO_UPDATE_GOLDEN=1 to
// write new sheets after a deliberate change, and look at them before committing.
class FaceGoldenTest : public QObject {
    Q_OBJECT

private slots:
    void contactSheetsMatch_data() {
        QTest::addColumn<int>("cols");
        QTest::newRow("44") << 44;
        QTest::newRow("38") << 38;
    }
    void contactSheetsMatch() {
        QFETCH(int, cols);
        FaceBakeInput input;
        input.cols = cols;
        input.tint = input.warm = {0.824, 0.933, 1.0, 1};
        const QImage sheet = renderFaceSheet(input, 160).convertToFormat(QImage::Format_ARGB32);
        const QString name = QStringLiteral("face_sheet_%1.png").arg(cols);
        const QString golden = QStringLiteral(SUSSO_SOURCE_DIR "/tests/fixtures/bot/") + name;
        if (qEnvironmentVariableIsSet("SUSSO_UPDATE_GOLDEN")) {
            QVERIFY(sheet.save(golden));
            QSKIP("Golden sheet written; review it by eye.");
        }
        const QImage expected = QImage(golden).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!expected.isNull(), qPrintable(golden));
        QCOMPARE(sheet.size(), expected.size());
        const qsizetype differing = differingPixels(sheet, expected);
        // A flipped dot at an anti-aliased edge costs about 80 pixels of a 160-pixel tile.
        const qsizetype allowed = sheet.width() * sheet.height() / 2000;
        if (differing > allowed) {
            const QString actual = QDir(QStringLiteral(SUSSO_BINARY_DIR)).filePath(name);
            sheet.save(actual);
            QFAIL(qPrintable(QStringLiteral("%1 pixels differ from %2; this run's sheet is %3")
                                 .arg(differing)
                                 .arg(golden, actual)));
        }
    }
};

QTEST_GUILESS_MAIN(FaceGoldenTest)
#include "test_face_golden.moc"
