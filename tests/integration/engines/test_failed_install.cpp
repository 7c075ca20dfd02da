// What the engine picker shows of each on-device Whisper engine after an install that did not
// end with the model in place, right after it ended and a moment later: every way a download
// fails, and a cancel. The model hub is a server on loopback; the moment is a clock that jumps.
#include "core/Settings.h"
#include "engines/LargeOnDeviceWhisperEngine.h"
#include "engines/ServiceEndpoints.h"
#include "engines/SmallOnDeviceWhisperEngine.h"
#include "support/core/FakeClock.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/LoopbackHttpServer.h"

#include <QDir>
#include <QtTest>

using Reply = LoopbackHttpServer::Reply;

namespace {

// The engines' shared face towards the picker, and the few calls that differ in type.
struct Installer {
    ModelDownloadState* state;
    std::function<void()> install, cancel;
    std::function<bool()> downloading;
    std::function<QString()> folder;  // where the download lands
    std::function<void(std::chrono::milliseconds)> stallTimeout;
};

template <class Engine>
Installer installerOf(Engine& e) {
    return {&e, [&e] { e.installModel(); }, [&e] { e.cancelDownload(); }, [&e] { return e.isDownloading(); },
            [&e] { return QFileInfo(e.modelPath()).absolutePath(); }, [&e](auto t) { e.setStallTimeout(t); }};
}

// The picker's rule: a bar while there is progress (it hides the error line), else the error
// line, if any, beside the Download button (or Ready once the model is there).
QString picker(const ModelDownloadState& state) {
    if (state.downloadProgress()) return QStringLiteral("bar %1%").arg(int(*state.downloadProgress() * 100));
    const QString control = state.isModelInstalled() ? QStringLiteral("Ready") : QStringLiteral("Download");
    return state.lastError().isEmpty() ? control : state.lastError() + QStringLiteral(" · ") + control;
}

}  // namespace

class FailedInstallTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    LoopbackHttpServer server;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    QString blockedFolder;  // a file stands where this folder was
    // Both engines over one core, as the app has them; made once the home is in place.
    WhisperCore core;
    std::unique_ptr<SmallOnDeviceWhisperEngine> small;
    std::unique_ptr<LargeOnDeviceWhisperEngine> large;

    Installer installer(const QString& engine) { return engine == u"small" ? installerOf(*small) : installerOf(*large); }

private slots:
    void initTestCase() {
        Clock::install(clock);
        Settings::setValue(QString::fromLatin1(ServiceEndpoints::modelHubKey), server.baseURL());
        small = std::make_unique<SmallOnDeviceWhisperEngine>(core);
        large = std::make_unique<LargeOnDeviceWhisperEngine>(core);
        for (auto* e : {static_cast<ModelDownloadState*>(small.get()), static_cast<ModelDownloadState*>(large.get())})
            QVERIFY(!e->isModelInstalled());
    }
    void cleanupTestCase() { Clock::install(nullptr); }

    void whatThePickerShows_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("rightAfter");
        QTest::addColumn<QString>("aMomentLater");
        const QString http404 = QStringLiteral("The model server answered HTTP 404 instead of the model. · Download");
        const QString checksum =
            QStringLiteral("The downloaded model is damaged (its checksum doesn't match). Try again. · Download");
        const QString timedOut = QStringLiteral("The request timed out. · Download");
        const QString cantWrite = QStringLiteral("Couldn't capture download: Not a directory. · Download");
        for (const QString engine : {QStringLiteral("small"), QStringLiteral("large")}) {
            auto row = [&](const char* how, const QString& after, const QString& later) {
                QTest::addRow("%s, %s", qPrintable(engine), how) << engine << QString::fromLatin1(how) << after << later;
            };
            row("the server answers 404", http404, http404);
            row("the file is damaged", checksum, checksum);
            row("the server never answers", timedOut, timedOut);
            row("the server stops half-way", timedOut, timedOut);
            row("the folder can't be written", cantWrite, cantWrite);
            row("cancelled half-way", "Download", "Download");
        }
    }

    void whatThePickerShows() {
        QFETCH(QString, engine);
        QFETCH(QString, how);
        QFETCH(QString, rightAfter);
        QFETCH(QString, aMomentLater);
        const Installer in = installer(engine);
        const QString folder = in.folder();
        Reply reply{200, QByteArray(200'000, 'z'), {}, true, 50'000, 5};
        if (how == u"the server answers 404") reply = Reply{404, QByteArray("<html>Entry not found</html>")};
        if (how == u"the server never answers") reply.neverAnswer = true;
        if (how == u"the server stops half-way" || how == u"cancelled half-way") reply.stallAfterBytes = 100'000;
        server.answer(reply);
        // Only a stall is meant to end the download: the cancel has all the time it needs.
        const bool stalls = how == u"the server never answers" || how == u"the server stops half-way";
        in.stallTimeout(stalls ? std::chrono::milliseconds(400) : std::chrono::milliseconds(60'000));
        // Where the download would land, a file stands in the folder's way.
        if (how == u"the folder can't be written") {
            QVERIFY(QDir(folder).removeRecursively());
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blockedFolder = folder;
        }

        in.install();
        if (how == u"cancelled half-way") {
            QTRY_VERIFY_WITH_TIMEOUT(in.state->downloadProgress().value_or(0) > 0.1, 10000);
            in.cancel();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!in.downloading(), 10000);
        QCOMPARE(picker(*in.state), rightAfter);
        clock->advance(2);
        QCOMPARE(picker(*in.state), aMomentLater);
        QVERIFY(!in.state->isModelInstalled());
        // A transfer cut short keeps its first bytes, hidden, for the next try to continue.
        const QStringList partials = QDir(folder).entryList({".download-*"}, QDir::Files | QDir::Hidden);
        if (how == u"the server stops half-way") {
            QCOMPARE(partials.size(), 1);
            QCOMPARE(QFileInfo(folder + u'/' + partials.first()).size(), 100'000);
            QVERIFY(QFile::remove(folder + u'/' + partials.first()));
        } else {
            QVERIFY(partials.isEmpty());
        }
    }

    void cleanup() {
        if (blockedFolder.isEmpty()) return;
        QFile::remove(blockedFolder);
        QDir().mkpath(blockedFolder);
        blockedFolder.clear();
    }
};

QTEST_GUILESS_MAIN(FailedInstallTest)
#include "test_failed_install.moc"
