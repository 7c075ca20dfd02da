// The shared style's building blocks as a view uses them: the button states and the badge.
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The style module is linked in statically; without this line its plugin is not registered and
// "import Susso.Style" in the test's QML fails.
Q_IMPORT_QML_PLUGIN(Susso_StylePlugin)

namespace {

// The clicks are counted in properties of the root, where C++ can read them, and each control has
// an objectName for item() to find it by.
const char* const buttons =
    "import QtQuick\n"
    "import Susso.Style\n"
    "Row {\n"
    "    property int copperClicks: 0\n"
    "    property int quietClicks: 0\n"
    "    width: 300; height: 60\n"
    "    CopperButton { objectName: \"copper\"; text: \"Stop\"; tint: Style.crimson; enabled: false; onClicked: copperClicks++ }\n"
    "    QuietButton { objectName: \"quiet\"; text: \"Copy\"; onClicked: quietClicks++ }\n"
    "    CopperButton { objectName: \"copperEnabled\"; text: \"Listen\" }\n"
    "    Badge { objectName: \"badge\"; text: \"live\" }\n"
    "}\n";

QQuickItem* plate(QQuickItem* button) { return button->findChild<QQuickItem*>("plate"); }
// Gives an invalid colour when there is no plate, so a comparison fails with a message instead of
// the test crashing.
QColor plateColour(QQuickItem* button) {
    QQuickItem* p = plate(button);
    return p ? p->property("color").value<QColor>() : QColor();
}
// Scene coordinates are the window's own, which is what QTest's mouse functions expect.
QPoint centreOf(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

}  // namespace

// init() loads the QML into a new view before each test, so the click counters start at zero and
// no button is left pressed by the test before. The tests then send real mouse events to the
// window and read the result back from the items' properties.
class StyleTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<QQuickView> view;

    QQuickItem* item(const char* name) { return view->rootObject()->findChild<QQuickItem*>(name); }

private slots:
    void init() {
        QFile file(dir.filePath("Buttons.qml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(buttons);
        // Closing writes the buffered text out before the view reads the file.
        file.close();
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath("qrc:/qt/qml");
        view->setSource(QUrl::fromLocalFile(file.fileName()));
        QVERIFY2(view->errors().isEmpty(), qPrintable(view->errors().value(0).toString()));
        view->show();
        // Mouse events are sent to positions in the window, so it has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    void aDisabledCopperButtonKeepsItsTintAtFortyPercentAndIgnoresPresses() {
        QQuickItem* copper = item("copper");
        QVERIFY(copper);
        QCOMPARE(copper->opacity(), 0.4);
        // The fade is on the whole button; the plate underneath keeps the full tint. Were both
        // faded, the button would come out fainter than 0.4.
        QCOMPARE(plateColour(copper), QColor::fromRgbF(0.86f, 0.24f, 0.28f));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(copper));
        QCOMPARE(view->rootObject()->property("copperClicks").toInt(), 0);

        QQuickItem* enabled = item("copperEnabled");
        QCOMPARE(enabled->opacity(), 1.0);
        QCOMPARE(plateColour(enabled), QColor::fromRgbF(0.84f, 0.55f, 0.33f));
        QTest::mousePress(view.get(), Qt::LeftButton, {}, centreOf(enabled));
        // Read between press and release, because the lower opacity lasts only while the button is
        // held.
        QCOMPARE(plateColour(enabled).alphaF(), 0.75f);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, centreOf(enabled));
        QCOMPARE(plateColour(enabled).alphaF(), 1.0f);
    }

    void aPressedQuietButtonIsTwiceAsOpaque() {
        QQuickItem* quiet = item("quiet");
        QVERIFY(quiet);
        const float resting = plateColour(quiet).alphaF();
        // The resting opacity is only held to a range; the exact rule is the doubling, so 0.07 at
        // rest would have to give 0.14 when pressed.
        QVERIFY(resting > 0.05f && resting < 0.1f);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, centreOf(quiet));
        QCOMPARE(plateColour(quiet).alphaF(), 2 * resting);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, centreOf(quiet));
        QCOMPARE(view->rootObject()->property("quietClicks").toInt(), 1);
        QCOMPARE(plateColour(quiet).alphaF(), resting);
    }

    void theBadgeIsItsTintOnAFaintCapsule() {
        QQuickItem* badge = item("badge");
        QVERIFY(badge);
        const QColor fill = badge->property("color").value<QColor>();
        // rgb() leaves the opacity out, so this compares the tint alone; the next line checks the
        // opacity, with a margin for rounding.
        QCOMPARE(fill.rgb(), QColor::fromRgbF(0.84f, 0.55f, 0.33f).rgb());
        QVERIFY(qAbs(fill.alphaF() - 0.14f) < 0.01f);
        // A radius of half the height makes the ends full half circles.
        QCOMPARE(badge->property("radius").toReal(), badge->height() / 2);
    }
};

QTEST_MAIN(StyleTest)
#include "test_style.moc"
