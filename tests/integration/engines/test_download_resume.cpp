// A model download that is cut, stopped or killed part-way: no file that loads is ever left in
// the model's place, the old model stays as it was, and the next try asks only for the rest.
#include "engines/ModelFileDownload.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/LoopbackHttpServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using Reply = LoopbackHttpServer::Reply;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class DownloadResumeTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    LoopbackHttpServer server;
    QByteArray model;  // what the server serves
    QByteArray sha1;
    QString target;
    const QByteArray oldModel = QByteArray("the model from before");

    // Serves `model` as a hub with ranges does; the answer is cut after `cutAfter` body bytes
    // when given. `ranges` off: the whole file every time.
    void serve(int cutAfter = -1, bool ranges = true) {
        server.setHandler([this, cutAfter, ranges](const LoopbackHttpServer::Request& request) {
            Reply reply{200, model};
            static const QRegularExpression range(QStringLiteral("^bytes=(\\d+)-$"));
            const auto m = range.match(QString::fromLatin1(request.header("Range")));
            if (ranges && m.hasMatch()) {
                const qint64 from = m.captured(1).toLongLong();
                if (from >= model.size()) return Reply{416, {}, {{"Content-Range", "bytes */" + QByteArray::number(model.size())}}};
                reply.status = 206;
                reply.body = model.mid(from);
                reply.headers = {{"Content-Range", "bytes " + QByteArray::number(from) + '-' + QByteArray::number(model.size() - 1) +
                                                       '/' + QByteArray::number(model.size())}};
            }
            reply.closeAfterBytes = cutAfter;
            return reply;
        });
    }

    ModelFileDownload::Request request() const {
        return {QUrl(server.baseURL() + "/model.bin"), target, sha1, std::chrono::milliseconds(5'000)};
    }
    QString partial() const { return ModelFileDownload::partialPath(QFileInfo(target).absolutePath(), sha1); }
    QStringList leftovers() const {
        return QDir(QFileInfo(target).absolutePath()).entryList({".download-*"}, QDir::Files | QDir::Hidden);
    }

    // One try to its end: the failure's sentence, or empty when the file is in place.
    QString runOnce(const ModelFileDownload::Request& req) {
        ModelFileDownload download;
        QSignalSpy done(&download, &ModelFileDownload::succeeded);
        QSignalSpy failed(&download, &ModelFileDownload::failed);
        if (!download.start(req)) return failed.value(0).value(0).toString();
        if (!QTest::qWaitFor([&] { return !done.isEmpty() || !failed.isEmpty(); }, 20'000)) return QStringLiteral("no end");
        return failed.isEmpty() ? QString() : failed.first().first().toString();
    }

    QByteArray rangeAsked(qsizetype index) const { return server.requests().at(index).header("Range"); }

private slots:
    void initTestCase() {
        model.resize(600 * 1024);
        QRandomGenerator generator(20261214);
        for (char& c : model) c = char(generator.generate() & 0xff);
        sha1 = QCryptographicHash::hash(model, QCryptographicHash::Sha1).toHex();
        target = home.path("models/model.bin");
    }

    void init() {
        QDir(home.path("models")).removeRecursively();
        QDir().mkpath(home.path("models"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(oldModel);
    }

    // A hundred cuts at random points: after each the old model is untouched and the partial
    // bytes are exactly the file's beginning; each try asks for the rest; the last completes.
    void cutAtAHundredPointsThenResumed() {
        QRandomGenerator generator(7);
        qint64 have = 0;
        for (int cut = 0; cut < 100; ++cut) {
            const qint64 left = model.size() - have;
            const int after = int(generator.bounded(qint64(0), std::max<qint64>(1, left / 20)));
            serve(after);
            const qsizetype asked = server.requests().size();
            QCOMPARE(runOnce(request()), QStringLiteral("The network connection was lost."));
            QCOMPARE(rangeAsked(asked), have > 0 ? "bytes=" + QByteArray::number(have) + '-' : QByteArray());
            QCOMPARE(readAll(target), oldModel);
            have += after;
            const QByteArray kept = readAll(partial());
            QCOMPARE(kept.size(), have);
            QVERIFY(model.startsWith(kept));
        }
        serve();
        const qsizetype asked = server.requests().size();
        QCOMPARE(runOnce(request()), QString());
        QCOMPARE(rangeAsked(asked), "bytes=" + QByteArray::number(have) + '-');
        QCOMPARE(readAll(target), model);
        QVERIFY(leftovers().isEmpty());
    }

    // Whatever the server does with the range, the file that lands is the right one.
    void serversThatDoNotContinue_data() {
        QTest::addColumn<QByteArray>("partialBytes");
        QTest::addColumn<bool>("ranges");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("requests");
        QTest::newRow("no ranges: the whole file again") << model.left(1000) << false << QString() << 1;
        QTest::newRow("the partial is whole already: 416, start over") << model << true << QString() << 2;
        QTest::newRow("the partial is not this file's: checksum, dropped")
            << QByteArray(1000, 'x') << true << "The downloaded model is damaged (its checksum doesn't match). Try again." << 1;
    }
    void serversThatDoNotContinue() {
        QFETCH(QByteArray, partialBytes);
        QFETCH(bool, ranges);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        {
            QFile file(partial());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(partialBytes);
        }
        serve(-1, ranges);
        const qsizetype before = server.requests().size();
        QCOMPARE(runOnce(request()), expected);
        QCOMPARE(server.requests().size() - before, requests);
        QCOMPARE(readAll(target), expected.isEmpty() ? model : oldModel);
        QVERIFY(leftovers().isEmpty());
    }

    // Quitting (or being killed) mid-way keeps the bytes; a new start continues, and the sweep at
    // start-up keeps them while it clears anything else.
    void aStoppedProgramResumesAfterItsStart() {
        Reply slow{200, model};
        slow.stallAfterBytes = 200 * 1024;
        server.answer(slow);
        {
            ModelFileDownload download;
            QSignalSpy progress(&download, &ModelFileDownload::progress);
            QVERIFY(download.start(request()));
            QVERIFY(QTest::qWaitFor([&] { return !progress.isEmpty() && progress.last().first().toLongLong() >= 200 * 1024; }, 10'000));
        }
        QCOMPARE(readAll(partial()).size(), 200 * 1024);
        QFile stray(QFileInfo(target).absolutePath() + "/.download-0a4b2c1e-stray.part");
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.close();
        ModelFileDownload::sweepPartials(QFileInfo(target).absolutePath(), sha1);
        QCOMPARE(leftovers(), QStringList{QFileInfo(partial()).fileName()});

        serve();
        const qsizetype asked = server.requests().size();
        QCOMPARE(runOnce(request()), QString());
        QCOMPARE(rangeAsked(asked), QByteArray("bytes=204800-"));
        QCOMPARE(readAll(target), model);
    }

    // A cancel drops what arrived; a write that fails (a full disk) says so, gives the space
    // back and leaves the old model.
    void cancelAndFullDiskDropThePartial() {
        Reply slow{200, model};
        slow.stallAfterBytes = 100 * 1024;
        server.answer(slow);
        {
            ModelFileDownload download;
            QSignalSpy progress(&download, &ModelFileDownload::progress);
            QVERIFY(download.start(request()));
            QVERIFY(QTest::qWaitFor([&] { return !progress.isEmpty(); }, 10'000));
            download.abort();
        }
        QVERIFY(leftovers().isEmpty());

        // Files of this process may grow no bigger than 64 KB for a moment: the disk is full.
        serve();
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit small = before;
        small.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        const QString message = runOnce(request());
        setrlimit(RLIMIT_FSIZE, &before);
        QVERIFY2(message.startsWith(QStringLiteral("Couldn't capture download: ")), qPrintable(message));
        QCOMPARE(readAll(target), oldModel);
        QVERIFY(leftovers().isEmpty());
    }
};

QTEST_GUILESS_MAIN(DownloadResumeTest)
#include "test_download_resume.moc"
