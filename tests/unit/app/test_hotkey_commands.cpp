// The hotkeys as commands: what each command line does to the key handlers, toggles that start
// and finish a hold, cancel, and the sentences for lines that name nothing.
#include "app/HotkeyCommands.h"
#include "app/HotkeyRegistry.h"
#include "support/FakeHotkeyGrabber.h"
#include "support/TempHome.h"

#include <QTest>

namespace {

// Runs the lines and answers what the commands announced ("down:pasteDictate", "cancel") and,
// for a refused line, "error:" and its sentence. The two hold flows act on key up, as in the app.
QStringList runLines(const QStringList& lines) {
    // Every call builds its own grabber, registry and commands, so a hold that one row leaves
    // toggled on cannot change the result of the next row.
    TempHome home;
    FakeHotkeyGrabber grabber;
    HotkeyRegistry hotkeys(grabber);
    // The handlers are empty because the test only watches the signals. Registering them gives
    // these two names a key-up action, which toggleListen and showPanel do not get here. The rows
    // below expect a toggle to keep the first kind down until the next toggle, and to press and
    // release toggleListen at once.
    for (const char* hold : {HotkeyRegistry::pasteDictate, HotkeyRegistry::rewriteSelection})
        hotkeys.onKeyUp(QString::fromLatin1(hold), [] {});
    QStringList events;
    HotkeyCommands commands(hotkeys);
    // Both signals append to the one list, so the result keeps the order in which they were
    // emitted. The connections have to stand before the first line runs, or its events would be
    // lost.
    QObject::connect(&commands, &HotkeyCommands::keyChanged,
                     [&](const QString& name, bool down) { events << (down ? "down:" : "up:") + name; });
    QObject::connect(&commands, &HotkeyCommands::cancelRequested, [&] { events << "cancel"; });
    // A refused line adds its sentence and the loop goes on, so one list can hold events and
    // errors side by side.
    for (const QString& line : lines)
        if (const auto done = commands.run(line); !done) events << "error:" + done.error().message;
    return events;
}

}  // namespace

class HotkeyCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // The lines of a row run against the same commands object, so what one line leaves held
    // decides what the next one does.
    void linesReachTheHandlers_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("press and release a hold")
            << QStringList{"press pasteDictate", "release pasteDictate"}
            << QStringList{"down:pasteDictate", "up:pasteDictate"};
        // The third toggle shows that finishing a hold returns the name to its starting state:
        // down, up, down again.
        QTest::newRow("toggle starts a hold and the next toggle finishes it")
            << QStringList{"toggle pasteDictate", "toggle pasteDictate", "toggle pasteDictate"}
            << QStringList{"down:pasteDictate", "up:pasteDictate", "down:pasteDictate"};
        // The third line must end pasteDictate although rewriteSelection was toggled in between,
        // so remembering only the latest toggled name would not be enough.
        QTest::newRow("toggles of two names are independent")
            << QStringList{"toggle pasteDictate", "toggle rewriteSelection", "toggle pasteDictate"}
            << QStringList{"down:pasteDictate", "down:rewriteSelection", "up:pasteDictate"};
        // The release has to clear the toggled state too; otherwise the last toggle would answer
        // "up" instead of starting a new hold.
        QTest::newRow("a release ends a hold a toggle started")
            << QStringList{"toggle rewriteSelection", "release rewriteSelection", "toggle rewriteSelection"}
            << QStringList{"down:rewriteSelection", "up:rewriteSelection", "down:rewriteSelection"};
        // Two lines give four events, because nothing stays held between them.
        QTest::newRow("a key-down-only name acts at every toggle")
            << QStringList{"toggle toggleListen", "toggle toggleListen"}
            << QStringList{"down:toggleListen", "up:toggleListen", "down:toggleListen", "up:toggleListen"};
        // Cancel announces no "up:pasteDictate", yet the next toggle starts a fresh hold instead
        // of finishing the old one.
        QTest::newRow("cancel forgets the toggled hold")
            << QStringList{"toggle pasteDictate", "cancel", "toggle pasteDictate"}
            << QStringList{"down:pasteDictate", "cancel", "down:pasteDictate"};
        QTest::newRow("extra spaces are no different")
            << QStringList{"  press   showPanel "} << QStringList{"down:showPanel"};
    }
    void linesReachTheHandlers() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, events);
        QCOMPARE(runLines(lines), events);
    }

    // The sentences are compared word for word, including the order of the names, so adding or
    // renaming a hotkey means changing these rows as well.
    void linesThatNameNothingAreRefusedWithASentence_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("unknown name") << "press dictate"
            << "There is no hotkey called \"dictate\"; the hotkeys are toggleListen, showPanel, pasteDictate, rewriteSelection, pasteLastTranscript.";
        QTest::newRow("no name") << "toggle" << "\"toggle\" takes one hotkey name: toggleListen, showPanel, pasteDictate, rewriteSelection, pasteLastTranscript.";
        QTest::newRow("two names") << "release pasteDictate showPanel"
            << "\"release\" takes one hotkey name: toggleListen, showPanel, pasteDictate, rewriteSelection, pasteLastTranscript.";
        // The name is a valid one here, yet the sentence is about the verb.
        QTest::newRow("unknown verb") << "hold pasteDictate" << "There is no hotkey command \"hold\"; use press, release, toggle or cancel.";
        QTest::newRow("cancel with a name") << "cancel pasteDictate" << "\"cancel\" takes no hotkey name.";
        QTest::newRow("empty line") << "" << "There is no hotkey command \"\"; use press, release, toggle or cancel.";
        // The answer quotes at most 40 characters of what was sent, so it stays one short line
        // whatever the line was (4000 bytes of broken UTF-8 arrive as 4000 replacement characters).
        QTest::newRow("a name of thousands of characters")
            << "press " + QString(4000, QChar(0xFFFD))
            << "There is no hotkey called \"" + QString(40, QChar(0xFFFD))
                   + "…\"; the hotkeys are toggleListen, showPanel, pasteDictate, rewriteSelection, pasteLastTranscript.";
        // The limit of 40 characters holds for the verb too: 3000 letters come back as 40 and an
        // ellipsis.
        QTest::newRow("a verb of thousands of characters")
            << QString(3000, 'v') << "There is no hotkey command \"" + QString(40, 'v') + "…\"; use press, release, toggle or cancel.";
    }
    void linesThatNameNothingAreRefusedWithASentence() {
        QFETCH(QString, line);
        QFETCH(QString, sentence);
        // The whole list is compared, so a refused line must also announce no key event and no
        // cancel.
        QCOMPARE(runLines({line}), QStringList{"error:" + sentence});
    }
};

QTEST_APPLESS_MAIN(HotkeyCommandsTest)
#include "test_hotkey_commands.moc"
