// The whisper.cpp bridge over generated models: real loading and inference, the cached
// context, the serial queue, and the refusal of damaged model files.
#include "engines/WhisperBridge.h"
#include "engines/WhisperModelCheck.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/WhisperModelWriter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

namespace {
// Writes two small models whose sentences are known in advance, then drives the process-wide
// bridge object with them and compares text, loaded path and errors. initTestCase makes the files
// that later slots read. Because the bridge is shared, a context loaded in one slot is still there
// in the next until it is replaced or dropped; Qt Test runs the slots in the order of their
// declaration. The damaged files go another way: the slot starts this same executable with an
// environment variable set, main then calls loadInChild, and the parent judges the child's output
// and exit code.
const QStringList answer{" Hello", " from", " the", " generated", " model", "."};
// The pieces of answer joined, without the space that opens the first one: " Hello" + " from" and
// so on.
const QString expected = QStringLiteral("Hello from the generated model.");
const QStringList otherAnswer{" Second", " model", " speaking"};

// Runs in a child process: loads one model file through the bridge and reports the outcome
// on stdout, so that a whisper.cpp abort kills only the child.
int loadInChild(const QString& path) {
    auto context = WhisperBridge::shared().acquireContext(path);
    QTextStream(stdout) << (context ? QStringLiteral("loaded") : QStringLiteral("refused: ") + context.error().message);
    return context ? 0 : 3;
}
}  // namespace

class WhisperBridgeTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    QString model, secondModel, speech;

    QByteArray modelBytes() {
        QFile f(model);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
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
        // 7 + 15 + 4 + 48 = 74. A Whisper encoder layer has 15 tensors and a decoder layer 24; the
        // generated model has one of the first and two of the second.
        QCOMPARE(shape->tensorCount, 7 + 15 * 1 + 4 + 24 * 2);
    }

    void transcribesAndKeepsTheContext() {
        auto first = QCoro::waitFor(WhisperBridge::shared().transcribe(speech, model, QStringLiteral("en")));
        QVERIFY2(first, qPrintable(first ? QString() : first.error().message));
        QCOMPARE(*first, expected);
        auto cached = WhisperBridge::shared().acquireContext(model);
        auto again = WhisperBridge::shared().acquireContext(model);
        QVERIFY(cached && again);
        // Equal addresses show that the second call handed out the context in memory and did not
        // load the file again.
        QCOMPARE(cached->get(), again->get());
        auto auto_ = QCoro::waitFor(WhisperBridge::shared().transcribe(speech, model, QStringLiteral("auto")));
        QCOMPARE(auto_.value_or(QString()), expected);
    }

    void anotherModelReplacesTheContextAndDroppingForgetsIt() {
        auto other = QCoro::waitFor(WhisperBridge::shared().transcribe(speech, secondModel, QString()));
        QCOMPARE(other.value_or(QString()), QStringLiteral("Second model speaking"));
        QCOMPARE(WhisperBridge::shared().loadedModelPath(), secondModel);
        auto back = QCoro::waitFor(WhisperBridge::shared().transcribe(speech, model, QString()));
        QCOMPARE(back.value_or(QString()), expected);
        WhisperBridge::shared().dropContext();
        QVERIFY(WhisperBridge::shared().loadedModelPath().isEmpty());
    }

    void requestsRunOneAfterAnotherAndAFailureDoesNotBlock() {
        QStringList finished;
        // The arguments are taken by value so that they live in the coroutine's frame while it is
        // suspended; references to the call's temporaries would dangle. What is captured by
        // reference must outlive the wait below.
        auto job = [&](QString audio, QString tag) -> QCoro::Task<void> {
            auto asking = WhisperBridge::shared().transcribe(audio, model, QStringLiteral("en"));
            auto text = co_await std::move(asking);
            finished << tag + u'=' + (text ? *text : QStringLiteral("error"));
        };
        // A QCoro task starts running when it is called, so the requests are made in the order a,
        // b, c before the event loop turns.
        auto a = job(home.path("missing.wav"), QStringLiteral("a"));
        auto b = job(speech, QStringLiteral("b"));
        auto c = job(speech, QStringLiteral("c"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 60000);
        QCOMPARE(finished, (QStringList{"a=error", "b=" + expected, "c=" + expected}));
    }

    void emptyAudioAndMissingModel() {
        const QString silence = home.path("empty.wav");
        QVERIFY(AudioFixtures::writeWav(silence, 16000, 1, {}));
        // The fallback "x" tells an error from a success without text; with an empty fallback both
        // would pass.
        QCOMPARE(QCoro::waitFor(WhisperBridge::shared().transcribe(silence, model, QString())).value_or("x"), QString());
        const QString nowhere = home.path("nowhere.bin");
        auto missing = QCoro::waitFor(WhisperBridge::shared().transcribe(speech, nowhere, QString()));
        QVERIFY(!missing);
        QCOMPARE(missing.error().domain, QStringLiteral("Susso.WhisperBridge"));
        QCOMPARE(missing.error().code, -1);
        QCOMPARE(missing.error().message, QStringLiteral("Whisper model not found at ") + nowhere);
    }

    void damagedFilesAreRefusedBeforeWhisperSeesThem_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = modelBytes();
        auto cutAt = [&](qsizetype n) { return good.left(n); };
        // Offsets inside the layout: magic 4, hyper-parameters 44, filters 8 + 80·201·4.
        const qsizetype filtersEnd = 48 + 8 + 80 * 201 * 4;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut in the header") << cutAt(20);
        QTest::newRow("cut in the mel filters") << cutAt(48 + 8 + 1000);
        // filtersEnd is 56 + 64320 = 64376. The ten bytes kept after it hold the word count (4),
        // the first word's length (4), that one-byte word and the start of the next length.
        QTest::newRow("cut in the vocabulary") << cutAt(filtersEnd + 10);
        QTest::newRow("cut in the first tensor header") << cutAt(filtersEnd + 300);
        QTest::newRow("cut in the last tensor") << cutAt(good.size() - 7);
        // The record of the last tensor: three integers (12), one dimension (4), a name of 36
        // characters and 64 floats, 308 bytes in all. The file then ends cleanly between two
        // tensors, so just the tensor count can give it away.
        QTest::newRow("last tensor missing") << cutAt(good.size() - (12 + 4 + 36 + 64 * 4));
        QTest::newRow("bytes after the last tensor") << good + QByteArray(16, '\0');
        QByteArray magic = good;
        magic[0] = 'x';
        QTest::newRow("wrong magic") << magic;
        QByteArray vocab = good;
        const qint32 small = 1000;
        memcpy(vocab.data() + 4, &small, 4);
        QTest::newRow("vocabulary too small") << vocab;
        QByteArray states = good;
        const qint32 odd = 65;
        memcpy(states.data() + 4 + 6 * 4, &odd, 4);
        QTest::newRow("text and audio states differ") << states;
        QByteArray mels = good;
        const qint32 largeMels = 128;
        memcpy(mels.data() + 4 + 9 * 4, &largeMels, 4);
        QTest::newRow("128 mel bins with an English vocabulary") << mels;
        QByteArray largeVocab = good;
        const qint32 v3 = 51866;
        memcpy(largeVocab.data() + 4, &v3, 4);
        QTest::newRow("large-v3 vocabulary with 80 mel bins") << largeVocab;
        QTest::newRow("text file") << QByteArray("just some words, not a model\n");
    }

    void damagedFilesAreRefusedBeforeWhisperSeesThem() {
        QFETCH(QByteArray, bytes);
        const QString path = home.path("damaged.bin");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This variable turns the child into a loader; the rest of the environment is kept so that
        // it starts under the same conditions.
        env.insert(QStringLiteral("SUSSO_TEST_LOAD_MODEL"), path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QString said = QString::fromUtf8(child.readAllStandardOutput());
        // Checked before the output and the code: a whisper.cpp abort would show here as
        // CrashExit, and the exit code would then mean nothing.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(said.startsWith(QStringLiteral("refused: ")), qPrintable(said));
        QCOMPARE(child.exitCode(), 3);
        QVERIFY(WhisperBridge::shared().loadedModelPath() != path);
    }
};

int main(int argc, char** argv) {
    // Must come before the test run: a child that went on to qExec would run the whole suite and
    // start children of its own.
    if (qEnvironmentVariableIsSet("SUSSO_TEST_LOAD_MODEL")) {
        QCoreApplication app(argc, argv);
        return loadInChild(qEnvironmentVariable("SUSSO_TEST_LOAD_MODEL"));
    }
    QCoreApplication app(argc, argv);
    WhisperBridgeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_whisper_bridge.moc"
