#include "platform/linux/QtClipboard.h"
#include "platform/linux/XTestSyntheticInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QtConcurrent>

#include <functional>

// Keystrokes sent through XTEST reach a Qt text field as typed.
class TestXTestInput : public QObject {
    Q_OBJECT

    std::unique_ptr<QLineEdit> field;
    XTestSyntheticInput input;

    static QByteArray keymap() {
        QProcess dump;
        dump.start("xkbcomp", {"-xkb", qEnvironmentVariable("DISPLAY"), "-"});
        dump.waitForFinished(10000);
        return dump.readAllStandardOutput();
    }

    // Sends from another thread while this one goes on handling events, as the target would.
    static void send(const std::function<void()>& keystrokes) {
        auto done = QtConcurrent::run(keystrokes);
        while (!done.isFinished()) QTest::qWait(5);
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("Needs an X display: run under scripts/with-desktop");
        field = std::make_unique<QLineEdit>();
        field->resize(600, 40);
        field->show();
        field->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(field.get()));
        field->setFocus();
    }

    void typesEveryCharacterAndRestoresTheKeymap() {
        const QByteArray before = keymap();
        QVERIFY(!before.isEmpty());
        // Plain ASCII with shifted characters, accented letters, characters no key makes,
        // an emoji, and a letter with a combining accent.
        const QString text = QStringLiteral("Hello, World! #42 Crème brûlée à Zürich — ő → 😀 e\u0301!");
        field->clear();
        send([&] { input.typeText(text); });
        QTRY_COMPARE(field->text(), text);
        QCOMPARE(keymap(), before);

        // Again, to show the keymap it left behind types as well as the first.
        field->clear();
        send([&] { input.typeText(QStringLiteral("ñandú ✓")); });
        QTRY_COMPARE(field->text(), QStringLiteral("ñandú ✓"));
        QCOMPARE(keymap(), before);
    }

    void pastesAndCopiesWithTheControlKey() {
        QtClipboard clipboard;
        clipboard.setString(QStringLiteral("pasted — with ✓"));
        field->clear();
        send([&] { input.pressPaste(); });
        QTRY_COMPARE(field->text(), QStringLiteral("pasted — with ✓"));

        field->setText(QStringLiteral("copied from the field"));
        field->selectAll();
        send([&] { input.pressCopy(); });
        QTRY_COMPARE(clipboard.string(), std::optional<QString>(QStringLiteral("copied from the field")));
    }
};

QTEST_MAIN(TestXTestInput)
#include "test_XTestInput.moc"
