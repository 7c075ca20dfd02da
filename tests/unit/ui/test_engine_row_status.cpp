// The right edge of each engine's row in the picker, from what is known of the engine.
#include "ui/picker/EngineRowStatus.h"

#include <QTest>

using Kind = TranscriptionEngineKind;
using Shows = EngineRowStatus::Shows;

// These let the engine, its facts and the expected status be columns of the test table.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(EngineFacts)
Q_DECLARE_METATYPE(EngineRowStatus)

namespace {

// Setting progress is what marks a download as running; the other builders leave it alone. An
// error can be given too, to show that the bar hides it.
EngineFacts downloading(double progress, QString error = {}) {
    EngineFacts facts;
    facts.progress = progress;
    facts.error = std::move(error);
    return facts;
}

// An error may accompany an installed engine, for example after a failed delete.
EngineFacts installed(QString error = {}) {
    EngineFacts facts;
    facts.installed = true;
    facts.error = std::move(error);
    return facts;
}

// Neither installed nor downloading. localeSupported is a parameter because system speech can lack
// the user's language.
EngineFacts missing(QString error = {}, bool localeSupported = true) {
    EngineFacts facts;
    facts.error = std::move(error);
    facts.localeSupported = localeSupported;
    return facts;
}

EngineFacts keyed(bool set) {
    EngineFacts facts;
    facts.keySet = set;
    return facts;
}

// Builders of expected results set only the fields that differ from a default EngineRowStatus, so
// a changed default shows up in these tests.
EngineRowStatus ready(bool deletable = false, QString error = {}) {
    EngineRowStatus s;
    s.shows = Shows::ready;
    s.error = std::move(error);
    s.deletable = deletable;
    return s;
}

EngineRowStatus button(QString title, QString error = {}) {
    EngineRowStatus s;
    s.shows = Shows::download;
    s.downloadTitle = std::move(title);
    s.error = std::move(error);
    return s;
}

// Fraction and percent are given separately, so the rounding is checked against a written number
// and not recomputed here.
EngineRowStatus bar(double fraction, int percent) {
    EngineRowStatus s;
    s.shows = Shows::progress;
    s.fraction = fraction;
    s.percent = percent;
    return s;
}

// The only builder that turns enabled off; without a key the row is dimmed.
EngineRowStatus needsKey() {
    EngineRowStatus s;
    s.shows = Shows::needsKey;
    s.enabled = false;
    return s;
}

// Spells out each field for the failure message, as QVERIFY2 reports only a text and would not say
// which field differs. The enum is printed as its number.
QString describe(const EngineRowStatus& s) {
    return QStringLiteral("shows %1 enabled %2 title '%3' fraction %4 percent %5 error '%6' deletable %7")
        .arg(int(s.shows)).arg(s.enabled).arg(s.downloadTitle).arg(s.fraction).arg(s.percent).arg(s.error).arg(s.deletable);
}

}  // namespace

class EngineRowStatusTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs an engine and its facts with the status expected for them. showsDelete tells
    // whether the picker offers deletion at that place, as in settings but not in first-run.
    void statusFollowsTheEngine_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<EngineFacts>("facts");
        QTest::addColumn<bool>("showsDelete");
        QTest::addColumn<EngineRowStatus>("expected");

        const QString small = QStringLiteral("Download \u00B7 488 MB");
        const QString large = QStringLiteral("Download \u00B7 574 MB");
        const QString system = QStringLiteral("Download \u00B7 from your system");

        QTest::newRow("small model missing") << Kind::whisperLocal << missing() << true << button(small);
        QTest::newRow("large model missing") << Kind::whisperLarge << missing() << false << button(large);
        QTest::newRow("a failed download keeps its message under the button")
            << Kind::whisperLocal << missing("The download stopped.") << true << button(small, "The download stopped.");
        // The bar keeps the exact fraction while the label shows whole percents: 42.37 becomes 42.
        QTest::newRow("a download at 0.4237 shows 42") << Kind::whisperLocal << downloading(0.4237) << true << bar(0.4237, 42);
        // In binary floating point 0.29 * 100 comes out just below 29, so plain truncation would
        // show 28.
        QTest::newRow("0.29 is 29, not 28") << Kind::whisperLarge << downloading(0.29) << true << bar(0.29, 29);
        QTest::newRow("the error line hides while a download runs")
            << Kind::whisperLarge << downloading(0.1, "Earlier failure.") << true << bar(0.1, 10);
        // Fraction and percent are both limited, so 1.3 gives a full bar and 100, not 130.
        QTest::newRow("a bar past the end is clamped") << Kind::whisperLocal << downloading(1.3) << true << bar(1.0, 100);
        // Deletable needs both an installed model and showsDelete; the next row has the model but
        // not the flag.
        QTest::newRow("installed, in settings: Ready and Delete") << Kind::whisperLocal << installed() << true << ready(true);
        QTest::newRow("installed, in first-run: Ready alone") << Kind::whisperLarge << installed() << false << ready(false);
        QTest::newRow("installed with a stored error shows it")
            << Kind::whisperLocal << installed("Could not delete.") << true << ready(true, "Could not delete.");

        // showsDelete is true here and the row still isn't deletable: the kind of engine overrides
        // the flag.
        EngineFacts systemReady = installed();
        QTest::newRow("system speech installed: Ready, never Delete") << Kind::systemSpeech << systemReady << true << ready(false);
        QTest::newRow("system speech, language not supported")
            << Kind::systemSpeech << missing({}, false) << true << button(system);
        // Installed files don't help if they are for another language, so localeSupported outranks
        // installed and the download button comes back.
        EngineFacts unsupportedButInstalled = installed();
        unsupportedButInstalled.localeSupported = false;
        QTest::newRow("system speech files present for another language")
            << Kind::systemSpeech << unsupportedButInstalled << true << button(system);
        QTest::newRow("system speech install failed")
            << Kind::systemSpeech << missing("Install pocketsphinx-en-us.") << true << button(system, "Install pocketsphinx-en-us.");
        QTest::newRow("system speech installing") << Kind::systemSpeech << downloading(0.5) << true << bar(0.5, 50);

        // Engines that use a key have no files to delete, so showsDelete has no effect on them and
        // only keySet decides.
        QTest::newRow("Scribe with its key") << Kind::scribe << keyed(true) << true << ready();
        QTest::newRow("Scribe without a key is dimmed")
            << Kind::scribe << keyed(false) << true << needsKey();
        QTest::newRow("OpenAI with its key") << Kind::whisperCloud << keyed(true) << false << ready();
        QTest::newRow("OpenAI without a key is dimmed")
            << Kind::whisperCloud << keyed(false) << false << needsKey();

        // Your server is pickable whatever its state, so that its address can be set under it.
        EngineFacts answered;
        // The old error is left in the facts on purpose: once the server has answered, it must not
        // appear in the row.
        answered.serverReady = true;
        answered.error = QStringLiteral("an old failure");
        QTest::newRow("your server answered") << Kind::ownServer << answered << true << ready();
        EngineFacts asking;
        asking.serverChecking = true;
        asking.error = QStringLiteral("an old failure");
        // While the server is being asked, the old failure is hidden too, and the row stays
        // enabled.
        EngineRowStatus checking;
        checking.shows = Shows::checking;
        QTest::newRow("your server being asked") << Kind::ownServer << asking << true << checking;
        const QString silent = QStringLiteral("No answer from 192.168.1.20:8080. The request timed out.");
        EngineRowStatus notReady;
        notReady.shows = Shows::notReady;
        notReady.error = silent;
        // With neither serverReady nor serverChecking set, the error text is shown. Unlike an
        // engine without its key, this row keeps the default enabled state.
        QTest::newRow("your server says what is wrong") << Kind::ownServer << missing(silent) << false << notReady;
    }

    void statusFollowsTheEngine() {
        QFETCH(Kind, kind);
        QFETCH(EngineFacts, facts);
        QFETCH(bool, showsDelete);
        QFETCH(EngineRowStatus, expected);
        // The status is worked out from these three arguments, so a row needs no engine, network
        // or window.
        const EngineRowStatus actual = engineRowStatus(kind, facts, showsDelete);
        QVERIFY2(actual == expected, qPrintable(describe(actual) + "\n   expected " + describe(expected)));
    }
};

// Runs without an application object, which is enough because the status is plain data and no
// widget is created.
QTEST_APPLESS_MAIN(EngineRowStatusTest)
#include "test_engine_row_status.moc"
