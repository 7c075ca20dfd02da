// Dictation on GNOME, under scripts/with-mutter: the hotkey commands a GNOME shortcut runs
// (`susso press`/`release`) while flite speech plays into the virtual microphone; the words are
// pasted through mutter's remote desktop session into a Wayland-native target field, and the
// user's clipboard (text, HTML, an image) is the same afterwards as other programs read it.
#include "platform/linux/MutterSession.h"
#include "support/DesktopDriver.h"
#include "support/dictation/TextTarget.h"
#include "support/platform/linux/MutterClipboardReader.h"
#include "support/engines/AudioFixtures.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using DesktopDriver::waitUntil;

namespace {

const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog.");

QStringList differences(const QMap<QString, QByteArray>& seen) {
    QStringList differ;
    for (const auto& [type, bytes] : textTargetClipboard())
        if (seen.value(type) != bytes) differ << type + " = " + QString::fromUtf8(seen.value(type).left(60));
    return differ;
}

}  // namespace

class GnomeFlowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString speech;

    static bool xwayland() { return !qEnvironmentVariableIsEmpty("DISPLAY"); }

    // `susso press|release pasteDictate`, as a GNOME shortcut would run it.
    static int hotkey(const SussoProcess& susso, const QString& verb) {
        QProcess command;
        command.setProcessEnvironment(susso.environment());
        command.start(QStringLiteral(SUSSO_BINARY), {verb, QStringLiteral("pasteDictate")});
        command.waitForFinished(10'000);
        return command.exitCode();
    }

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("SUSSO_MUTTER_ROOT")) QSKIP("Runs inside scripts/with-mutter.");
        for (const char* tool : {"flite", "sox", "paplay"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) QSKIP("flite, sox and paplay are needed");
        qputenv("SUSSO_TARGET_QPA", "wayland");
        // Susso's windows through XWayland where the harness has it, as on a GNOME session.
        qputenv("SUSSO_APP_QPA", xwayland() ? "xcb" : "wayland");
        speech = dir.filePath("speech.wav");
        QVERIFY(AudioFixtures::speak(sentence, speech));
    }

    void dictationPastesThroughMutter() {
        TextTarget target(dir.path());
        QVERIFY(target.start());
        // The user copies something rich; an application may take the clipboard only in
        // answer to input, once its window has the keyboard, so a key goes to the target first.
        {
            MutterSession keyboard;
            QVERIFY(waitUntil([&] {
                return keyboard.keys({{0xffe1, true}, {0xffe1, false}}) && target.command("own-clipboard") &&
                       waitUntil([] { return differences(clipboardAsOthersSeeIt()).isEmpty(); }, 500);
            }, 10'000));
        }

        SussoProcess susso(dir.path());
        // Without XWayland the bot would be a Wayland window, and mutter gives a new Wayland
        // window the focus (and the pasted words).
        QVERIFY2(susso.launch({{"transcriptionEngine", "apple-speech"}, {"showCompanion", xwayland()}}), qPrintable(susso.log()));
        QVERIFY2(susso.log().contains("desktop routes: hotkeys: desktop bindings; clipboard: mutter remote desktop; "
                                      "selection: none; paste: mutter remote desktop; typing: none"),
                 qPrintable(susso.log()));
        QVERIFY2(susso.waitForLog("mutter session: started", 10'000), qPrintable(susso.log()));
        // The bot floats through XWayland; the words below reaching the target show it took
        // no focus.
        if (xwayland())
            QVERIFY2(waitUntil([] { return !DesktopDriver::visibleWindows("^Susso bot$").isEmpty(); }, 10'000),
                     qPrintable(susso.log()));

        const qsizetype logged = susso.log().size();
        QCOMPARE(hotkey(susso, "press"), 0);
        QVERIFY2(waitUntil([&] {
            susso.waitForLog(QString(), 0);
            return susso.log().indexOf("dictation: recording", logged) >= 0;
        }, 5'000), qPrintable(susso.log()));
        DesktopDriver::run("paplay", {"--device=vmic_sink", speech}, 30'000);
        QTest::qWait(300);
        const qint64 released = QDeadlineTimer::current().deadline();
        QCOMPARE(hotkey(susso, "release"), 0);

        QVERIFY2(waitUntil([&] { return !target.text().isEmpty(); }, 60'000),
                 qPrintable((susso.waitForLog(QString(), 0), susso.log())));
        const qint64 landed = target.changeTimes().constFirst();
        QVERIFY2(susso.waitForLog("injection: clipboard dealt with", 5'000), qPrintable(susso.log()));
        const QString text = target.text();
        QVERIFY2(text.contains("fox") || text.contains("dog"), qPrintable(text));
        QJsonArray saved;
        QVERIFY(waitUntil([&] {
            saved = susso.historyEntries();
            return !saved.isEmpty();
        }, 5'000));
        QCOMPARE(saved.last().toObject()["text"].toString(), text);
        const QStringList differ = differences(clipboardAsOthersSeeIt());
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join("; ")));
        qInfo("release to text in the target: %lld ms", landed - released);
        susso.terminate();
    }

    // A new user's typing step tries the route with one paste into Susso's own field: our
    // window reads the words our own mutter session offers.
    void theFirstRunTryPastesIntoItsOwnField() {
        QTemporaryDir home;
        SussoProcess susso(home.path());
        susso.forgetOnboarding();
        susso.start();
        QVERIFY2(susso.waitForLog(QRegularExpression("first-run window: first frame after \\d+ ms"), 20'000),
                 qPrintable(susso.log()));
        QVERIFY2(susso.waitForLog("mutter session: started", 10'000), qPrintable(susso.log()));
        MutterSession keyboard;
        auto press = [&](quint32 keysym) { return keyboard.keys({{keysym, true}, {keysym, false}}).has_value(); };
        const quint32 tab = 0xff09, enter = 0xff0d;
        auto tabTo = [&](const QString& control) {
            for (int i = 0; i < 12; ++i) {
                if (!press(tab)) return false;
                if (susso.waitForLog(QRegularExpression("focus on " + control), 400)) return true;
            }
            return false;
        };
        QVERIFY2(tabTo("forwardButton"), qPrintable(susso.log()));
        QVERIFY(press(enter));
        QTest::qWait(300);
        QVERIFY2(tabTo("tryInsert"), qPrintable(susso.log()));
        QVERIFY(press(enter));
        QVERIFY2(susso.waitForLog("first-run: the try worked", 10'000), qPrintable(susso.log()));
        susso.terminate();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const auto target = runTextTargetIfAsked()) return *target;
    GnomeFlowsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_gnome_flows.moc"
