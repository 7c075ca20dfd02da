#include "platform/linux/QtClipboard.h"
#include "platform/linux/X11Selection.h"

#include <QCoro/QCoroTask>
#include <QBuffer>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QtConcurrent>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace {

const QByteArray html = "<p><b>Bold</b> words</p>";

QByteArray pngImage() {
    QImage image(24, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(4, 4, 12, 6, QColor(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Another program that owns the clipboard (three formats) and the PRIMARY selection.
int ownClipboard() {
    auto* data = new QMimeData;
    data->setData("text/plain", "plain words ✓");
    data->setData("text/html", html);
    data->setData("image/png", pngImage());
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    QGuiApplication::clipboard()->setText("selected words", QClipboard::Selection);
    std::printf("owned\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}

// Another program that reads the clipboard: one line per format, "type<TAB>base64".
int readClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    for (const QString& format : data->formats())
        std::printf("%s\t%s\n", qPrintable(format), data->data(format).toBase64().constData());
    return 0;
}

}  // namespace

class QtClipboardTest : public QObject {
    Q_OBJECT

    static QProcess* helper(const char* role) {
        auto* process = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SUSSO_CLIPBOARD_ROLE", role);
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationFilePath(), {});
        return process;
    }

    // What another program reads from the clipboard now.
    static QMap<QString, QByteArray> readElsewhere() {
        std::unique_ptr<QProcess> reader(helper("reader"));
        QMap<QString, QByteArray> formats;
        // The reader asks us for the data: keep answering while it runs.
        QDeadlineTimer deadline(30000);
        while (reader->state() != QProcess::NotRunning && !deadline.hasExpired()) QTest::qWait(10);
        if (reader->state() != QProcess::NotRunning) {
            qWarning("The clipboard reader did not finish");
            reader->kill();
            reader->waitForFinished();
            return {};
        }
        for (const QByteArray& line : reader->readAllStandardOutput().split('\n')) {
            const auto fields = line.split('\t');
            if (fields.size() == 2) formats.insert(QString::fromUtf8(fields[0]), QByteArray::fromBase64(fields[1]));
        }
        return formats;
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("Needs an X display: run under scripts/with-desktop");
    }

    void aSnapshotOfAnotherProgramsClipboardComesBackWhole() {
        QtClipboard clipboard;
        const int before = QCoro::waitFor(clipboard.changeCount());
        std::unique_ptr<QProcess> owner(helper("owner"));
        QVERIFY(owner->waitForReadyRead(10000));
        QCOMPARE(owner->readLine().trimmed(), QByteArray("owned"));
        QTRY_VERIFY(QCoro::waitFor(clipboard.changeCount()) != before);  // a new owner moves the count

        PrimarySelectionReader reader;
        QCOMPARE(QCoro::waitFor(reader.selectedText()), std::optional<QString>("selected words"));
        QCOMPARE(QCoro::waitFor(clipboard.string()), std::optional<QString>("plain words ✓"));
        const platform::ClipboardContents saved = QCoro::waitFor(clipboard.snapshot());
        QMap<QString, QByteArray> formats;
        for (const auto& [format, bytes] : saved.formats) formats.insert(format, bytes);
        QCOMPARE(formats.value("text/html"), html);
        QCOMPARE(formats.value("image/png"), pngImage());

        // Someone else writes; the snapshot is a copy and does not follow.
        QCoro::waitFor(clipboard.setString(QStringLiteral("something else")));
        owner->kill();
        owner->waitForFinished();
        QVERIFY(QCoro::waitFor(clipboard.snapshot()).formats.size() < saved.formats.size());

        QCoro::waitFor(clipboard.restore(saved));
        const int afterRestore = QCoro::waitFor(clipboard.changeCount());
        QTest::qWait(200);
        QCOMPARE(QCoro::waitFor(clipboard.changeCount()), afterRestore);  // our own write counts once, at once
        const auto elsewhere = readElsewhere();
        QCOMPARE(elsewhere.value("text/plain"), QByteArray("plain words ✓"));
        QCOMPARE(elsewhere.value("text/html"), html);
        QCOMPARE(elsewhere.value("image/png"), pngImage());
        QCOMPARE(QCoro::waitFor(clipboard.changeCount()), afterRestore);  // reading is not a change
    }

    void aStringWrittenIsReadElsewhereAndAnEmptySnapshotClears() {
        QtClipboard clipboard;
        const int before = QCoro::waitFor(clipboard.changeCount());
        QCoro::waitFor(clipboard.setString(QStringLiteral("ünïcode — ✓")));
        QVERIFY(QCoro::waitFor(clipboard.changeCount()) != before);
        QCOMPARE(readElsewhere().value("text/plain"), QStringLiteral("ünïcode — ✓").toUtf8());
        QCoro::waitFor(clipboard.restore({}));
        QCOMPARE(QCoro::waitFor(clipboard.string()), std::nullopt);
        QVERIFY(readElsewhere().value("text/plain").isEmpty());
    }

    // An owner of the selection that never answers: the read gives up with nothing, and the
    // main thread's event loop runs all the while (the bot goes on drawing).
    void aSilentSelectionOwnerNeitherAnswersNorHoldsTheMainThread() {
        Display* silent = XOpenDisplay(nullptr);
        QVERIFY(silent);
        const auto closing = qScopeGuard([silent] { XCloseDisplay(silent); });
        const Window window = XCreateSimpleWindow(silent, DefaultRootWindow(silent), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(silent, XA_PRIMARY, window, CurrentTime);
        XSync(silent, False);  // and never reads its events again

        int ticks = 0;
        QTimer ticking;
        connect(&ticking, &QTimer::timeout, [&ticks] { ++ticks; });
        ticking.start(10);
        QFuture<std::optional<QString>> reading = QtConcurrent::run([] { return readX11Selection("PRIMARY", 300); });
        QTRY_VERIFY(reading.isFinished());
        QCOMPARE(reading.result(), std::nullopt);
        QVERIFY(ticks > 0);
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString role = qEnvironmentVariable("SUSSO_CLIPBOARD_ROLE");
    if (role == u"owner") return ownClipboard();
    if (role == u"reader") return readClipboard();
    QtClipboardTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_qt_clipboard.moc"
