#include "platform/linux/QtClipboard.h"
#include "platform/linux/XTestSyntheticInput.h"

#include <QCoro/QCoroTask>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QtConcurrent>

#include <functional>
#include <optional>

// Keystrokes sent through XTEST reach a Qt text field as typed.
class XTestInputTest : public QObject {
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
        QDeadlineTimer deadline(60000);
        while (!done.isFinished() && !deadline.hasExpired()) QTest::qWait(5);
        QVERIFY2(done.isFinished(), "the keystrokes did not finish");
    }

    static QString run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(10000)) process.kill();
        return QString::fromLocal8Bit(process.readAllStandardOutput());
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
        Result<void> typed;
        send([&] { typed = input.typeText(text); });
        QVERIFY(typed);
        QTRY_COMPARE(field->text(), text);
        QCOMPARE(keymap(), before);

        // Again, to show the keymap it left behind types as well as the first.
        field->clear();
        send([&] { typed = input.typeText(QStringLiteral("ñandú ✓")); });
        QVERIFY(typed);
        QTRY_COMPARE(field->text(), QStringLiteral("ñandú ✓"));
        QCOMPARE(keymap(), before);
    }

    void saysWhatItCannotTypeAndOutlivesTheServer() {
        // A display of this test's own, whose keyboard it may fill and which it may end.
        QProcess server;
        server.start("Xvfb", {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "320x240x24"});
        QVERIFY(server.waitForReadyRead(10000));
        const QByteArray name = ":" + server.readLine().trimmed();
        XTestSyntheticInput private_(name);

        // Every keycode bound: nothing is left for a character the keyboard lacks.
        QStringList fill;
        for (const QString& line : run("xmodmap", {"-display", name, "-pke"}).split('\n')) {
            const QStringList fields = line.simplified().split(' ');
            if (fields.size() == 3 && fields[0] == u"keycode" && fields[2] == u"=")
                fill << "-e" << QStringLiteral("keycode %1 = a").arg(fields[1]);
        }
        QVERIFY(!fill.isEmpty());
        run("xmodmap", QStringList{"-display", name} + fill);
        QVERIFY(private_.typeText(QStringLiteral("abc")));
        const auto lacking = private_.typeText(QStringLiteral("ab😀c"));
        QVERIFY(!lacking);
        QCOMPARE(lacking.error().message, QStringLiteral("The text couldn't be typed: the keyboard has no free key for “😀”."));

        // The server goes away while a long text is typed, and then stays away.
        QString longText(3000, u'a');
        std::optional<Result<void>> cut;
        auto typing = QtConcurrent::run([&] { cut = private_.typeText(longText); });
        QTest::qWait(300);
        server.kill();
        server.waitForFinished();
        QDeadlineTimer deadline(60000);
        while (!typing.isFinished() && !deadline.hasExpired()) QTest::qWait(10);
        QVERIFY(typing.isFinished());
        QVERIFY(cut && !*cut);
        QVERIFY2(cut->error().message.startsWith(QStringLiteral("The text couldn't be typed: ")), qPrintable(cut->error().message));
        const auto after = private_.typeText(QStringLiteral("more"));
        QVERIFY(!after);
        QCOMPARE(after.error().message, QStringLiteral("The text couldn't be typed: there is no X display to type into."));
        private_.pressPaste();  // harmless
    }

    void pastesAndCopiesWithTheControlKey() {
        QtClipboard clipboard;
        QCoro::waitFor(clipboard.setString(QStringLiteral("pasted — with ✓")));
        field->clear();
        send([&] { input.pressPaste(); });
        QTRY_COMPARE(field->text(), QStringLiteral("pasted — with ✓"));

        field->setText(QStringLiteral("copied from the field"));
        field->selectAll();
        send([&] { input.pressCopy(); });
        QTRY_COMPARE(QCoro::waitFor(clipboard.string()), std::optional<QString>(QStringLiteral("copied from the field")));
    }
};

QTEST_MAIN(XTestInputTest)
#include "test_xtest_input.moc"
