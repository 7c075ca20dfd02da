// The whisper.cpp core over generated models: real loading and inference, one model in memory
// that a model of another file replaces, a state per run, the one queue, and the refusal of
// damaged model files.
#include "engines/WhisperCore.h"
#include "engines/WhisperModel.h"
#include "engines/WhisperModelCheck.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/WhisperModelWriter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

namespace {
// Tests the loaded model and the queue around it separately. Some slots call WhisperModel::load
// and run the result directly; others build a WhisperCore of their own, so that its counts and
// queue start from nothing, and ask it for transcripts by model path. The two generated models say
// different sentences, so the text alone shows which one answered. Damaged files are loaded in a
// child process, which is this executable started again with an environment variable that main
// looks at first; the parent compares the child's printed message with the reason given in the
// row.
const QStringList answer{" Hello", " from", " the", " generated", " model", "."};
const QString expected = QStringLiteral("Hello from the generated model.");
const QStringList otherAnswer{" Second", " model", " speaking"};
const QString otherExpected = QStringLiteral("Second model speaking");
// The default policy. Under it the core keeps a model after its run: the slots below read
// loadedModelPath once a transcript is in and expect it to be set.
const WhisperCore::Policy resident{};

WhisperDecoding inLanguage(const QString& code) {
    WhisperDecoding decoding;
    decoding.language = code;
    return decoding;
}

// Runs in a child process: loads one model file and reports the outcome on stdout, so that a
// whisper.cpp abort kills only the child.
int loadInChild(const QString& path) {
    auto model = WhisperModel::load(path);
    QTextStream(stdout) << (model ? QStringLiteral("loaded") : QStringLiteral("refused: ") + model.error().message);
    return model ? 0 : 3;
}
}  // namespace

class WhisperCoreTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    QString model, secondModel, speech;

    QByteArray modelBytes() {
        QFile f(model);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Waits for the answer and folds an error into the text behind "error: ", so a comparison with
    // a sentence, or with an empty string, fails on an error and prints its message.
    static QString transcribe(WhisperCore& core, const QString& modelPath, const QString& audio,
                              const QString& language = QStringLiteral("en")) {
        auto text = QCoro::waitFor(core.transcribe(modelPath, resident, audio, inLanguage(language)));
        return text ? *text : QStringLiteral("error: ") + text.error().message;
    }

private slots:
    void initTestCase() {
        model = home.path("tiny.bin");
        secondModel = home.path("tiny-second.bin");
        speech = home.path("tone.wav");
        QVERIFY(WhisperModelWriter::write(model, {}, answer));
        QVERIFY(WhisperModelWriter::write(secondModel, {}, otherAnswer, 7));
        QVERIFY(AudioFixtures::writeWav(speech, 16000, 1, AudioFixtures::tone(2.0, 16000, 1)));
    }

    void generatedModelPassesTheStructureWalk() {
        auto shape = WhisperModelCheck::inspect(model);
        QVERIFY2(shape, qPrintable(shape ? QString() : shape.error().message));
        QCOMPARE(shape->tensorCount, 7 + 15 * 1 + 4 + 24 * 2);
    }

    // "en" comes first and last with other languages between, so the last run would show anything
    // they had left behind in the model.
    void aLoadedModelAnswersEveryRunAlike() {
        auto loaded = WhisperModel::load(model);
        QVERIFY2(loaded, qPrintable(loaded ? QString() : loaded.error().message));
        // Each run has a state of its own: nothing of one carries into the next.
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("auto"), QString(), QStringLiteral("en")})
            QCOMPARE((*loaded)->transcribeFile(speech, inLanguage(language)).value_or(QString()), expected);
        QCOMPARE((*loaded)->path(), model);
    }

    void aModelTheEngineRefusesIsNotLoaded() {
        // load hands this check the shape of the file and returns its error unchanged. The
        // generated vocabulary has 51864 words and a multilingual Whisper model has at least
        // 51865, so the check refuses it.
        auto refuse = [](const WhisperModelCheck::Shape& shape, const QString&) -> Result<void> {
            if (shape.isMultilingual()) return {};
            return std::unexpected(Error{QStringLiteral("Test"), 7, QStringLiteral("English only")});
        };
        auto loaded = WhisperModel::load(model, refuse);
        QVERIFY(!loaded);
        QCOMPARE(loaded.error().message, QStringLiteral("English only"));
    }

    void oneModelInMemoryThatAnotherReplaces() {
        WhisperCore core;
        QCOMPARE(transcribe(core, model, speech), expected);
        QCOMPARE(core.loadedModelPath(), model);
        QCOMPARE(transcribe(core, model, speech, QStringLiteral("auto")), expected);
        // The second run found the model in memory: one load, with two runs counted since.
        QCOMPARE(core.completedLoads(), 1);
        QCOMPARE(core.runsSinceLoad(), 2);

        QCOMPARE(transcribe(core, secondModel, speech, QString()), otherExpected);
        QCOMPARE(core.loadedModelPath(), secondModel);
        QCOMPARE(transcribe(core, model, speech), expected);
        // First model, second, first again: three loads. A core that kept both in memory would
        // have stopped at two.
        QCOMPARE(core.completedLoads(), 3);

        core.forget(secondModel);  // not the one in memory: nothing happens
        QCOMPARE(core.loadedModelPath(), model);
        core.forget(model);
        QVERIFY(core.loadedModelPath().isEmpty());
    }

    void aPrewarmGivesWayToARunOfAnotherModel() {
        WhisperCore core;
        core.prewarm(model, resident);
        // Read before the event loop turns: prewarm has returned, but its load has not yet been
        // taken over as the model in memory.
        QCOMPARE(core.loadingModelPath(), model);
        core.prewarm(model, resident);  // loading already: nothing more
        QCOMPARE(transcribe(core, secondModel, speech), otherExpected);
        QCOMPARE(core.loadedModelPath(), secondModel);
        QCOMPARE(core.completedLoads(), 1);  // the pre-warm's load ended void
    }

    void aDeletedModelsLoadAnswersItsWaitersWithACancellation() {
        WhisperCore core;
        QSignalSpy failed(&core, &WhisperCore::preloadFailed);
        core.prewarm(model, resident);
        // This request names the model being loaded, so it waits for that load. Nothing turns the
        // event loop before forget, which therefore meets a load with a waiter; the waiter must
        // still get an answer, or waitFor below would hang.
        auto waiting = core.transcribe(model, resident, speech, {});
        core.forget(model);
        QVERIFY(core.loadingModelPath().isEmpty());
        auto text = QCoro::waitFor(std::move(waiting));
        QVERIFY(!text);
        QVERIFY(WhisperCore::isCancellation(text.error()));
        QVERIFY(core.loadedModelPath().isEmpty());
        QCOMPARE(failed.count(), 0);  // a void load is no failure
    }

    void requestsRunOneAfterAnotherAndAFailureDoesNotBlock() {
        WhisperCore core;
        QStringList finished;
        // Arguments by value stay alive in the coroutine's frame while it is suspended. core and
        // finished are captured by reference and have to outlive the three jobs.
        auto job = [&](QString modelPath, QString audio, QString tag) -> QCoro::Task<void> {
            auto asking = core.transcribe(modelPath, resident, audio, inLanguage(QStringLiteral("en")));
            auto text = co_await std::move(asking);
            finished << tag + u'=' + (text ? *text : QStringLiteral("error"));
        };
        auto a = job(model, home.path("missing.wav"), QStringLiteral("a"));
        // b and c name different models, so the core also has to change models between two queued
        // requests, right after one that failed.
        auto b = job(secondModel, speech, QStringLiteral("b"));
        auto c = job(model, speech, QStringLiteral("c"));
        // The jobs start as they are called, so all three requests are made by now, yet one runs
        // and the others wait.
        QCOMPARE(core.activeRuns(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 60000);
        QCOMPARE(finished, (QStringList{"a=error", "b=" + otherExpected, "c=" + expected}));
        QCOMPARE(core.activeRuns(), 0);
    }

    void emptyAudioAndMissingModel() {
        WhisperCore core;
        const QString silence = home.path("empty.wav");
        QVERIFY(AudioFixtures::writeWav(silence, 16000, 1, {}));
        QCOMPARE(transcribe(core, model, silence), QString());
        const QString nowhere = home.path("nowhere.bin");
        // Asks the core directly, since the helper reduces an error to its message and loses the
        // domain and code checked below.
        auto missing = QCoro::waitFor(core.transcribe(nowhere, resident, speech, {}));
        QVERIFY(!missing);
        QCOMPARE(missing.error().domain, QStringLiteral("Susso.WhisperBridge"));
        QCOMPARE(missing.error().code, -1);
        QCOMPARE(missing.error().message, QStringLiteral("Whisper model not found at ") + nowhere);
    }

    void damagedFilesAreRefusedBeforeWhisperSeesThem_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        const QByteArray good = modelBytes();
        auto cutAt = [&](qsizetype n) { return good.left(n); };
        // Overwrites four bytes in a copy. QByteArray shares its data until data() is called on
        // the copy, which detaches it, so good stays whole for the next row.
        auto withInt = [&](qsizetype offset, qint32 value) {
            QByteArray bytes = good;
            memcpy(bytes.data() + offset, &value, 4);
            return bytes;
        };
        // Offsets inside the layout: magic 4, hyper-parameters 44 (vocabulary at 4, text state
        // at 28, mel bins at 40, file type at 44), filters 8 + 80·201·4, then the vocabulary.
        const qsizetype filtersEnd = 48 + 8 + 80 * 201 * 4;
        QTest::newRow("empty") << QByteArray() << "it ends inside its header";
        QTest::newRow("cut in the header") << cutAt(20) << "it ends inside its header";
        QTest::newRow("wrong magic") << QByteArray("xgml") + good.mid(4) << "its first bytes are wrong";
        QTest::newRow("text file") << QByteArray("just some words, not a model\n") << "its first bytes are wrong";
        QTest::newRow("vocabulary too small") << withInt(4, 1000) << "its dimensions are impossible";
        QTest::newRow("text and audio states differ") << withInt(28, 65) << "its dimensions are impossible";
        QTest::newRow("128 mel bins with an English vocabulary")
            << withInt(40, 128) << "its 128 mel bins don't belong with a vocabulary of 51864";
        QTest::newRow("large-v3 vocabulary with 80 mel bins")
            << withInt(4, 51866) << "its 80 mel bins don't belong with a vocabulary of 51866";
        QTest::newRow("unknown weight type") << withInt(44, 5) << "its weight type is unknown";
        QTest::newRow("weight type of a retired layout") << withInt(44, 4) << "its weight type is unknown";
        QTest::newRow("cut in the mel filters") << cutAt(48 + 8 + 1000) << "it ends inside its mel filters";
        // The filter block opens with two integers, the mel bins at 48 and the width of a filter
        // at 52. Here the width says 200 where the layout has 201.
        QTest::newRow("mel filters of another size") << withInt(52, 200) << "its mel filters have the wrong size";
        QTest::newRow("cut in the vocabulary") << cutAt(filtersEnd + 10) << "it ends inside its vocabulary";
        QTest::newRow("vocabulary larger than announced") << withInt(filtersEnd, 60000) << "its vocabulary has the wrong size";
        QByteArray noBlank = good;
        // The word count takes four bytes and the first word's length four more, so the word
        // itself starts at filtersEnd + 8.
        noBlank[filtersEnd + 8] = '_';  // the first word, the blank, becomes "_"
        QTest::newRow("no blank word") << noBlank << "its vocabulary lacks the blank";
        QTest::newRow("cut in the first tensor header") << cutAt(filtersEnd + 80) << "it ends inside a tensor header";
        QTest::newRow("cut in the last tensor") << cutAt(good.size() - 7) << "it ends inside a tensor";
        // Removes exactly one record: 12 bytes of integers, 4 for its dimension, a 36-character
        // name and 64 floats, 308 in all. What is left ends between two tensors, so the count has
        // to catch it: 7 + 15 + 4 + 48 = 74 needed, 73 found.
        QTest::newRow("last tensor missing") << cutAt(good.size() - (12 + 4 + 36 + 64 * 4))
                                             << "it holds 73 of the 74 tensors its layers need";
        // The zeros are read as the start of one more tensor header, though the model is already
        // complete.
        QTest::newRow("bytes after the last tensor") << good + QByteArray(16, '\0') << "a tensor header is garbled";
    }

    void damagedFilesAreRefusedBeforeWhisperSeesThem() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const QString path = home.path("damaged.bin");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SUSSO_TEST_LOAD_MODEL"), path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QString said = QString::fromUtf8(child.readAllStandardOutput());
        // Comes first because an abort inside whisper.cpp ends the child as CrashExit, and that is
        // a clearer failure than missing output.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // The whole output has to match, so anything else the child printed to stdout would fail
        // the row. The two-argument arg fills both places in one pass; a percent sign in the path
        // is not taken for a placeholder.
        QCOMPARE(said, QStringLiteral("refused: The Whisper model at %1 is damaged or not a Whisper model (%2). Delete it "
                                      "and download it again.")
                           .arg(path, why));
        QCOMPARE(child.exitCode(), 3);
    }
};

int main(int argc, char** argv) {
    // Decided before any test object exists: without this branch the child would run the suite
    // again and start further children.
    if (qEnvironmentVariableIsSet("SUSSO_TEST_LOAD_MODEL")) {
        QCoreApplication app(argc, argv);
        return loadInChild(qEnvironmentVariable("SUSSO_TEST_LOAD_MODEL"));
    }
    QCoreApplication app(argc, argv);
    WhisperCoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_whisper_core.moc"
