// Whisper small.en's model download from a model hub on loopback: progress, cancelling, the
// server's failures, the checksum, and transcribing with what arrived.
#include "engines/ServiceEndpoints.h"
#include "engines/SmallOnDeviceWhisperEngine.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/LoopbackHttpServer.h"
#include "support/engines/WhisperModelWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using Reply = LoopbackHttpServer::Reply;

// Takes one engine through a model's whole life: absent, installed, replaced, kept through
// failures, deleted. Qt Test runs the slots in the order they are declared, and they depend on it,
// since the engine, the server and the installed file carry over from one to the next. A
// downloading slot tells `server` what to answer, calls installModel(), runs the event loop until
// the download ends, then compares the file on disk with `model`.
class ModelDownloadTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    LoopbackHttpServer server;
    QByteArray model;  // a small generated model, served as the download
    QString speech;

    WhisperCore core;
    std::unique_ptr<SmallOnDeviceWhisperEngine> small;

    // Made at its first use, in this test's home, and kept for the whole program as the app keeps it.
    SmallOnDeviceWhisperEngine& engine() {
        if (!small) small = std::make_unique<SmallOnDeviceWhisperEngine>(core);
        return *small;
    }
    // A file that can't be opened gives an empty array, so a missing model fails the comparison
    // with `model`.
    QByteArray installedBytes() {
        QFile f(engine().modelPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // QDir leaves out dot files unless asked for Hidden; without that flag the list would be empty
    // whatever a download left behind.
    QStringList leftovers() {
        return QDir(QFileInfo(engine().modelPath()).absolutePath()).entryList({".download-*"}, QDir::Files | QDir::Hidden);
    }
    void waitUntilSettled() {
        // The bar outlasts the download by a while, hence two waits: the second is for
        // downloadProgress() to become empty.
        QTRY_VERIFY_WITH_TIMEOUT(!engine().isDownloading(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!engine().downloadProgress(), 5000);
    }

private slots:
    void initTestCase() {
        const QString path = home.path("generated.bin");
        QVERIFY(WhisperModelWriter::write(path, {}, {" Fresh", " download", "."}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        model = f.readAll();
        speech = home.path("tone.wav");
        QVERIFY(AudioFixtures::writeWav(speech, 16000, 1, AudioFixtures::tone(1.0, 16000, 1)));
        Settings::setValue(QString::fromLatin1(ServiceEndpoints::modelHubKey), server.baseURL());
        // The checksum comes from the generated bytes, so serving `model` passes and the 4096
        // bytes of 'z' among the failures don't.
        engine().setExpectedSHA1(QCryptographicHash::hash(model, QCryptographicHash::Sha1).toHex());
        QVERIFY(!engine().isModelInstalled());
    }

    void transcribingBeforeTheDownloadAsksForIt() {
        auto result = QCoro::waitFor(engine().transcribe(speech, QStringLiteral("en")));
        QVERIFY(!result);
        QCOMPARE(result.error().domain, QStringLiteral("Susso.Whisper"));
        QCOMPARE(result.error().code, -101);
        QCOMPARE(result.error().message,
                 QStringLiteral("Whisper small.en isn't downloaded yet. Settings → Transcription → Download."));
    }

    void downloadsWithProgressAndTranscribes() {
        // The `true` has the server announce the size, which bytesExpected() must then report; the
        // next test passes false.
        server.answer(Reply{200, model, {}, true, 1 << 20, 2});
        // The spy has to be in place before installModel(), or a signal sent early would be
        // missing from the count.
        QSignalSpy installed(&engine(), &SmallOnDeviceWhisperEngine::isModelInstalledChanged);
        engine().installModel();
        engine().installModel();  // a second press while one runs does nothing
        QVERIFY(engine().isDownloading());
        QTRY_VERIFY_WITH_TIMEOUT(engine().isModelInstalled(), 20000);
        // Read before waitUntilSettled(), which waits for the full bar to go away.
        QCOMPARE(engine().downloadProgress(), std::optional(1.0));
        QCOMPARE(engine().bytesExpected(), qint64(model.size()));
        QCOMPARE(installed.count(), 1);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().path, QByteArray("/whisper.cpp/resolve/main/ggml-small.en.bin"));
        QCOMPARE(installedBytes(), model);
        QVERIFY(leftovers().isEmpty());
        QVERIFY(engine().lastError().isEmpty());
        waitUntilSettled();

        auto text = QCoro::waitFor(engine().transcribe(speech, QStringLiteral("en")));
        // The generated model speaks its tokens in turn: " Fresh", " download" and "." join up,
        // and the leading space is trimmed.
        QCOMPARE(text.value_or("failed"), QStringLiteral("Fresh download."));
        QVERIFY(engine().isLoaded());
    }

    void unknownSizeCreepsAndStopsShortOfTheEnd() {
        server.answer(Reply{200, model, {}, false, 64 * 1024, 1});
        QList<double> seen;
        auto connection = connect(&engine(), &SmallOnDeviceWhisperEngine::downloadProgressChanged, this, [&] {
            if (engine().downloadProgress()) seen << *engine().downloadProgress();
        });
        engine().installModel();
        QTRY_VERIFY_WITH_TIMEOUT(!engine().isDownloading(), 20000);
        // The lambda writes to the local `seen` by reference while its context, `this`, outlives
        // the function, so the connection has to end here.
        disconnect(connection);
        QVERIFY(engine().lastError().isEmpty());
        QVERIFY(seen.size() > 3);
        QCOMPARE(seen.first(), 0.0);
        QCOMPARE(seen.last(), 1.0);
        // With no size to divide by, the bar climbs by 0.001 at a time: 0, 0.001, 0.002 and so on,
        // then jumps to 1.0 when the download is done. The loop stops before the last entry to
        // leave that jump out.
        for (qsizetype i = 1; i + 1 < seen.size(); ++i) {
            QVERIFY(seen[i] < 1.0);
            QVERIFY(qAbs(seen[i] - seen[i - 1] - 0.001) < 1e-9 || (i == 1 && qAbs(seen[i] - 0.001) < 1e-9));
        }
        waitUntilSettled();

        // Past a thousand callbacks the bar rests at 99 %.
        for (int i = 0; i < 1200; ++i) engine().progressUpdate(i, -1);
        // 1200 steps of 0.001 would come to 1.2; the cap keeps the bar short of the 1.0 that means
        // finished.
        QCOMPARE(engine().downloadProgress(), std::optional(0.99));
        // No download stands behind these calls to clear the bar, so cancelling does it.
        engine().cancelDownload();
    }

    void cancellingMidWay() {
        server.answer(Reply{200, model, {}, true, 0, 0, 100000});
        engine().installModel();
        QTRY_VERIFY_WITH_TIMEOUT(engine().bytesReceived() > 0, 10000);
        engine().cancelDownload();
        // Nothing waits from here on: cancelDownload() must have cleaned up by the time it
        // returns.
        QVERIFY(!engine().isDownloading());
        QVERIFY(!engine().downloadProgress());
        QCOMPARE(engine().bytesReceived(), 0);
        QCOMPARE(engine().bytesExpected(), 0);
        QVERIFY(engine().lastError().isEmpty());
        QVERIFY(leftovers().isEmpty());
        QCOMPARE(installedBytes(), model);
    }

    void failuresKeepTheOldModel_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("404 page") << 404 << QByteArray("<html>Entry not found</html>") << false
                                  << "The model server answered HTTP 404 instead of the model.";
        QTest::newRow("wrong checksum") << 200 << QByteArray(4096, 'z') << false
                                        << "The downloaded model is damaged (its checksum doesn't match). Try again.";
        QTest::newRow("server hangs") << 200 << QByteArray() << true << "The request timed out.";
    }

    void failuresKeepTheOldModel() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, hang);
        QFETCH(QString, expected);
        Reply reply{status, body};
        reply.neverAnswer = hang;
        server.answer(reply);
        engine().setStallTimeout(std::chrono::milliseconds(400));
        engine().installModel();
        QTRY_VERIFY_WITH_TIMEOUT(!engine().isDownloading(), 20000);
        // The long timeout is put back before the comparisons, because a failed QCOMPARE leaves
        // the function and the next rows would run with 400 ms.
        engine().setStallTimeout(std::chrono::milliseconds(60000));
        QCOMPARE(engine().lastError(), expected);
        QVERIFY(engine().isModelInstalled());
        QCOMPARE(installedBytes(), model);
        QVERIFY(leftovers().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!engine().downloadProgress(), 5000);
        QCOMPARE(engine().lastError(), expected);  // the error outlives the bar
    }

    // Has to stay behind the tests that compare the installed file, since it removes it.
    // Transcribing first makes sure a model is loaded, so isLoaded() turning false is the
    // deletion's doing.
    void deletingTheModel() {
        QCOMPARE(QCoro::waitFor(engine().transcribe(speech, QString())).value_or("failed"), QStringLiteral("Fresh download."));
        QVERIFY(engine().isLoaded());
        engine().deleteModel();
        QVERIFY(!engine().isModelInstalled());
        QVERIFY(!QFileInfo::exists(engine().modelPath()));
        QVERIFY(!engine().isLoaded());
        auto result = QCoro::waitFor(engine().transcribe(speech, QString()));
        QCOMPARE(result.error().code, -101);
    }
};

QTEST_GUILESS_MAIN(ModelDownloadTest)
#include "test_model_download.moc"
