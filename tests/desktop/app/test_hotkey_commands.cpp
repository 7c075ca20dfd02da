// `susso press/release/toggle/cancel` against the real app under the desktop harness: the
// sentences and exit codes when nothing can take the command, and a dictation driven by two
// toggles (as a desktop's press-only shortcut would) putting the words into a target program.
#include "support/DesktopDriver.h"
#include "support/dictation/TextTarget.h"
#include "support/engines/AudioFixtures.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using DesktopDriver::waitUntil;

namespace {

// Runs the susso executable as a short-lived command and judges it by its exit code and standard
// error, first with no app up and then against a running one. The dictation test plays recorded
// speech to the sound server between two commands and reads the result from a separate text
// target. Lines in the app's log mark when it is ready for the next step, so the order of
// commands, waits and playback matters.
struct Outcome {
    // -1 stands for a run that timed out or crashed, so it can't be mistaken for the 0, 1 or 2 the
    // tests expect.
    int exitCode = -1;
    QString errors;
};

// Runs `susso ARGS…` as a key binding would, in the app's environment.
Outcome runSusso(const QProcessEnvironment& env, const QStringList& args) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(SUSSO_BINARY), args);
    if (!process.waitForFinished(15'000)) {
        // Waits again after the kill, so the QProcess isn't destroyed while its child is still
        // running.
        process.kill();
        process.waitForFinished();
        return {};
    }
    // exitCode() means nothing after a crash, hence the check of the exit status first. Trimming
    // drops the final newline, so the sentences can be compared exactly.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

}  // namespace

class HotkeyCommandsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Path of the spoken sentence, made once in initTestCase and played by both dictations.
    QString speech;

private slots:
    void initTestCase() {
        if (!DesktopDriver::harnessPresent()) QSKIP("Runs inside scripts/with-desktop.");
        for (const char* tool : {"flite", "paplay"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) QSKIP("flite and paplay are needed");
        speech = dir.filePath("speech.wav");
        QVERIFY(AudioFixtures::speak(QStringLiteral("The quick brown fox jumps over the lazy dog."), speech));
    }

    void commandsThatCannotBeTakenSaySoAndFail_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("no Susso running") << QStringList{"press", "pasteDictate"} << 1
                                          << "susso: Susso isn't running. Start it first; this command speaks to the running Susso.";
        // Exit code 2 rather than 1, though no Susso is running here either: a wrong name is
        // reported ahead of the missing app.
        QTest::newRow("an unknown hotkey") << QStringList{"toggle", "dictate"} << 2
            << "susso: There is no hotkey called \"dictate\"; the hotkeys are toggleListen, showPanel, pasteDictate, rewriteSelection, pasteLastTranscript.";
        QTest::newRow("no hotkey named") << QStringList{"release"} << 2
            << "susso: \"release\" takes one hotkey name: toggleListen, showPanel, pasteDictate, rewriteSelection, pasteLastTranscript.";
    }
    void commandsThatCannotBeTakenSaySoAndFail() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, sentence);
        // Never launched; it only supplies the environment the command runs in.
        SussoProcess unstarted(dir.path());
        const Outcome outcome = runSusso(unstarted.environment(), args);
        QCOMPARE(outcome.errors, sentence);
        QCOMPARE(outcome.exitCode, exitCode);
    }

    void twoTogglesDictateIntoTheFocusedProgram() {
        TextTarget target(dir.path());
        QVERIFY(target.start());
        SussoProcess susso(dir.path());
        QVERIFY2(susso.launch({{"transcriptionEngine", "apple-speech"}, {"showCompanion", false}}), qPrintable(susso.log()));

        // With Susso running, the command goes straight to it, which answers as the command line would.
        Outcome outcome = runSusso(susso.environment(), {"toggle", "dictate"});
        QCOMPARE(outcome.exitCode, 2);
        QCOMPARE(outcome.errors,
                 "susso: There is no hotkey called \"dictate\"; the hotkeys are toggleListen, showPanel, pasteDictate, rewriteSelection, pasteLastTranscript.");
        outcome = runSusso(susso.environment(), {"toggle", "pasteDictate"});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.errors));
        // Playback must wait for this line, or the first words would be spoken before anything
        // records them.
        QVERIFY2(susso.waitForLog("dictation: recording", 10'000), qPrintable(susso.log()));
        DesktopDriver::run("paplay", {"--device=vmic_sink", speech}, 30'000);
        // Keeps the recording open a little past the end of playback, so the last word isn't cut
        // off by the second toggle.
        QTest::qWait(400);
        outcome = runSusso(susso.environment(), {"toggle", "pasteDictate"});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.errors));
        // Either word is enough, as speech recognition may get part of the sentence wrong.
        QVERIFY2(waitUntil([&] { return target.text().contains("fox") || target.text().contains("dog"); }, 60'000),
                 qPrintable(target.text() + "\n" + susso.log()));

        // A cancelled hold records nothing and puts nothing anywhere.
        const QString before = target.text();
        QCOMPARE(runSusso(susso.environment(), {"press", "pasteDictate"}).exitCode, 0);
        // The log still holds the first dictation's line, so the pattern asks for two. The dot
        // doesn't match a line break, which is why \n is offered beside it.
        QVERIFY2(susso.waitForLog(QRegularExpression("dictation: recording(.|\\n)*dictation: recording"), 10'000),
                 qPrintable(susso.log()));
        DesktopDriver::run("paplay", {"--device=vmic_sink", speech}, 30'000);
        QCOMPARE(runSusso(susso.environment(), {"cancel"}).exitCode, 0);
        QVERIFY2(susso.waitForLog("dictation: cancelled", 10'000), qPrintable(susso.log()));
        // Letting go of the key after a cancel is still accepted, and must not bring the dictation
        // back.
        QCOMPARE(runSusso(susso.environment(), {"release", "pasteDictate"}).exitCode, 0);
        // Text that should not arrive can't be waited for, so a fixed time passes before the
        // comparison.
        QTest::qWait(3000);
        QCOMPARE(target.text(), before);
        susso.terminate();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // When this yields a value, the process ends with it as its exit code and runs no tests.
    if (const auto target = runTextTargetIfAsked()) return *target;
    HotkeyCommandsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_hotkey_commands.moc"
