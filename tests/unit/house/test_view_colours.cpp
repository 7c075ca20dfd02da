// Every view takes its colours from the shared style: no QML file outside src/ui/style names a
// colour of its own. The bot's 3D scene is the exception: its lights and materials belong to
// the model, not to the look of the windows.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// "file:line: text" for every line of a view that spells out a colour.
QStringList colourLiterals(const QString& srcDir) {
    static const QRegularExpression literal(
        "(\"#[0-9a-fA-F]{3,8}\"|Qt\\.(rgba|rgb|hsla|hsva|hsl|hsv|darker|lighter|tint)\\s*\\(|"
        "color\\s*:\\s*\"(?!transparent\")[a-zA-Z]+\")");
    QStringList found;
    QDirIterator it(srcDir, {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(srcDir.size() + 1);
        if (relative.startsWith("ui/style/") || relative.startsWith("bot/")) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            found << relative + " could not be read";
            continue;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        for (int i = 0; i < lines.size(); ++i)
            if (literal.match(lines[i]).hasMatch()) found << QStringLiteral("%1:%2: %3").arg(relative).arg(i + 1).arg(lines[i].trimmed());
    }
    return found;
}

}  // namespace

class ViewColoursTest : public QObject {
    Q_OBJECT
private slots:
    void viewsNameNoColourOfTheirOwn() {
        const QString src = QStringLiteral(SUSSO_SOURCE_DIR) + "/src";
        QVERIFY(QFile::exists(src + "/ui/style/Style.qml"));
        QCOMPARE(colourLiterals(src), QStringList());
    }

    void theCheckFindsEachKindOfColour() {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/listening");
        QDir().mkpath(dir.path() + "/ui/style");
        QFile view(dir.path() + "/listening/View.qml");
        QVERIFY(view.open(QIODevice::WriteOnly));
        view.write("Rectangle {\n color: \"#1c1d21\"\n border.color: Qt.rgba(1, 1, 1, 0.1)\n"
                   " Text { color: \"white\" }\n Item { property color c: Style.copper }\n color: \"transparent\"\n}\n");
        view.close();
        QFile style(dir.path() + "/ui/style/Style.qml");
        QVERIFY(style.open(QIODevice::WriteOnly));
        style.write("QtObject { property color copper: Qt.rgba(0.84, 0.55, 0.33, 1) }\n");
        style.close();
        const QStringList found = colourLiterals(dir.path());
        QCOMPARE(found.size(), 3);
        QVERIFY(found[0].startsWith("listening/View.qml:2:"));
        QVERIFY(found[1].startsWith("listening/View.qml:3:"));
        QVERIFY(found[2].startsWith("listening/View.qml:4:"));
    }
};

QTEST_APPLESS_MAIN(ViewColoursTest)
#include "test_view_colours.moc"
