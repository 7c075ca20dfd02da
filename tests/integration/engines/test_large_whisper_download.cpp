// Whisper large-v3-turbo's model download from a model hub on loopback: the bar, the checksum,
// cancelling, and deleting a model that is in memory.
#include "core/Settings.h"
#include "engines/LargeOnDeviceWhisperEngine.h"
#include "engines/ServiceEndpoints.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/LoopbackHttpServer.h"
#include "support/engines/WhisperModelWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using Reply = LoopbackHttpServer::Reply;

// The slots run in order and build on each other: the cancelled download clears the error the
// checksum test left, and the later tests use the model that the successful download installed.
// Unlike the lifecycle tests, these run on real time, so waits have timeouts.
class LargeWhisperDownloadTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    LoopbackHttpServer server;
    // The generated model's bytes, kept in memory to be served as the download and hashed for the
    // checksum the engine expects.
    QByteArray model;
    QString speech;

    WhisperCore core;
    // Declared after `core`, so the engine is destroyed before the core it was built on.
    std::unique_ptr<LargeOnDeviceWhisperEngine> large;

    // Made at its first use, in this test's home, and kept for the whole program as the app keeps it.
    LargeOnDeviceWhisperEngine& engine() {
        if (!large) large = std::make_unique<LargeOnDeviceWhisperEngine>(core);
        return *large;
    }
    QString folder() { return QFileInfo(engine().modelPath()).absolutePath(); }
    // Partial downloads have names starting with a dot, which `QDir` leaves out unless asked for
    // hidden files.
    QStringList leftovers() { return QDir(folder()).entryList({".download-*"}, QDir::Files | QDir::Hidden); }
    // Every value the bar shows during one install.
    QList<double> install(const Reply& reply) {
        server.answer(reply);
        QList<double> seen;
        // Connected before the download starts, so the opening 0.0 is caught too. The signal also
        // fires when the bar goes away; that has no value and is skipped.
        auto connection = connect(&engine(), &LargeOnDeviceWhisperEngine::downloadProgressChanged, this, [&] {
            if (engine().downloadProgress()) seen << *engine().downloadProgress();
        });
        engine().installModel();
        engine().installModel();  // a second press while one runs does nothing
        QTest::qWaitFor([&] { return !engine().isDownloading(); }, 20000);
        // The lambda writes to the local `seen`, and the bar can still change after the download
        // ends, so the connection must not outlive this call.
        disconnect(connection);
        return seen;
    }

private slots:
    void initTestCase() {
        const QString path = home.path("generated.bin");
        QVERIFY(WhisperModelWriter::write(path, WhisperModelWriter::largeFamilyDims(), {" Downloaded", " and", " loaded", "."}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        model = f.readAll();
        speech = home.path("tone.wav");
        QVERIFY(AudioFixtures::writeWav(speech, 16000, 1, AudioFixtures::tone(1.0, 16000, 1)));
        // Sends the engine's downloads to the loopback server in place of the real hub.
        Settings::setValue(QString::fromLatin1(ServiceEndpoints::modelHubKey), server.baseURL());
        // The built-in checksum belongs to the real model, so the generated one needs its own. It
        // stays in force for every test here.
        engine().setExpectedSHA1(QCryptographicHash::hash(model, QCryptographicHash::Sha1).toHex());
        QVERIFY(!engine().isModelInstalled());
    }

    void aWrongChecksumInstallsNothing() {
        const QList<double> seen = install(Reply{200, QByteArray(200000, 'z'), {}, true, 50000, 1});
        QCOMPARE(engine().lastError(), QStringLiteral("The downloaded model is damaged (its checksum doesn't match). Try again."));
        QVERIFY(!engine().downloadProgress());  // the bar goes at once beside the error
        // Every byte arrived, yet the bar stopped at 0.99 or below: the last step is kept for a
        // file that passes its check.
        QVERIFY(!seen.isEmpty() && seen.last() <= 0.99);
        QVERIFY(!engine().isModelInstalled());
        QVERIFY(!QFileInfo::exists(engine().modelPath()));
        QVERIFY(leftovers().isEmpty());
        QVERIFY(!Settings::contains(QString::fromLatin1(LargeOnDeviceWhisperEngine::folderKey)));
    }

    void cancellingMidWay() {
        server.answer(Reply{200, model, {}, true, 0, 0, 100000});
        engine().installModel();
        // Waits until bytes have arrived, so the cancel interrupts a transfer that is under way
        // and has a partial file to remove.
        QTRY_VERIFY_WITH_TIMEOUT(engine().downloadProgress().value_or(0) > 0, 10000);
        engine().cancelDownload();
        // Checked straight after the cancel, with no event loop in between: the state is cleared
        // within the call.
        QVERIFY(!engine().isDownloading());
        QVERIFY(!engine().downloadProgress());
        QVERIFY(engine().lastError().isEmpty());  // cleared by the new attempt, nothing new shown
        QVERIFY(leftovers().isEmpty());
        QVERIFY(!engine().isModelInstalled());
    }

    void downloadsWithARisingBarThenLoads() {
        const QList<double> seen = install(Reply{200, model, {}, true, 1 << 18, 2});
        QVERIFY(engine().lastError().isEmpty());
        QVERIFY(engine().isModelInstalled());
        QCOMPARE(server.requests().last().path, QByteArray("/whisper.cpp/resolve/main/ggml-large-v3-turbo-q5_0.bin"));
        QVERIFY(seen.size() > 3);
        QCOMPARE(seen.first(), 0.0);
        QCOMPARE(seen.last(), 1.0);
        // Strictly rising: the bar neither falls back nor reports the same value twice.
        for (qsizetype i = 1; i < seen.size(); ++i) QVERIFY(seen[i] > seen[i - 1]);
        QVERIFY(seen[seen.size() - 2] <= 0.99);  // full only once the file is checked and in place
        QCOMPARE(Settings::stringValue(QString::fromLatin1(LargeOnDeviceWhisperEngine::folderKey)), folder());
        // After a success the full bar stays a moment before it goes, unlike after an error, where
        // it goes at once.
        QTRY_VERIFY_WITH_TIMEOUT(!engine().downloadProgress(), 5000);

        auto text = QCoro::waitFor(engine().transcribe(speech, QStringLiteral("en")));
        QCOMPARE(text.value_or(QStringLiteral("failed")), QStringLiteral("Downloaded and loaded."));
        QVERIFY(engine().isLoaded());
    }

    void withoutASizeTheBarFollowsTheBytes() {
        // The model is already installed from the test before; asking again still downloads it in
        // full.
        const QList<double> seen = install(Reply{200, model, {}, false, 1 << 18, 2});
        QVERIFY(engine().lastError().isEmpty());
        QVERIFY(seen.size() > 2);
        // Measured against the real file's size, so a small file barely moves the bar.
        const double share = double(model.size()) / double(LargeOnDeviceWhisperEngine::expectedModelBytes);
        // The last value before the jump to 1.0 is the share of the real size. A file a hundredth
        // of that size would take the bar to 0.01 and then straight to full.
        QVERIFY(qAbs(seen[seen.size() - 2] - share) < 1e-6);
        QCOMPARE(seen.last(), 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(!engine().downloadProgress(), 5000);
    }

    void deletingWhileLoaded() {
        // Loads the model, so that the delete below has something in memory to drop. The empty
        // language means detection.
        QVERIFY(QCoro::waitFor(engine().transcribe(speech, QString())));
        QVERIFY(engine().isLoaded());
        engine().deleteModel();
        QVERIFY(!engine().isLoaded());
        QVERIFY(!engine().isModelInstalled());
        QVERIFY(!QFileInfo::exists(folder()));
        auto result = QCoro::waitFor(engine().transcribe(speech, QString()));
        QVERIFY(!result);
        QCOMPARE(result.error().domain, QStringLiteral("Susso.WhisperKit"));
        // The same code that a transcription gets when the model is deleted while it waits for the
        // load.
        QCOMPARE(result.error().code, -201);
        // A download afterwards installs it again.
        install(Reply{200, model});
        QVERIFY(engine().isModelInstalled());
        QCOMPARE(QCoro::waitFor(engine().transcribe(speech, QString())).value_or(QString()), QStringLiteral("Downloaded and loaded."));
    }
};

QTEST_GUILESS_MAIN(LargeWhisperDownloadTest)
#include "test_large_whisper_download.moc"
