#include "platform/linux/QtClipboard.h"
#include "platform/linux/X11Selection.h"

#include <QCoro/QCoroTask>
#include <QBuffer>
#include <QCryptographicHash>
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
#include <poll.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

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

// Another program's clipboard that is not Qt's: a display connection of its own, served from a
// thread. Each target has an X type and data; data longer than `piece` bytes goes in increments
// (INCR), as large images do from browsers. It notes the targets it was asked for.
class X11ClipboardOwner {
public:
    struct Target {
        QByteArray name;
        QByteArray type;
        QByteArray data;
    };

    X11ClipboardOwner(QList<Target> targets, qsizetype piece) : targets_(std::move(targets)), piece_(piece) {
        display_ = XOpenDisplay(nullptr);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display_, atom("CLIPBOARD"), window_, CurrentTime);
        XSync(display_, False);
        serving_ = std::thread([this] { serve(); });
    }
    ~X11ClipboardOwner() {
        stop_ = true;
        serving_.join();
        XCloseDisplay(display_);
    }
    QList<QByteArray> asked() {
        std::lock_guard lock(mutex_);
        return std::exchange(asked_, {});
    }

private:
    Atom atom(const char* name) { return XInternAtom(display_, name, False); }

    void put(Window requestor, Atom property, Atom type, int format, const void* data, int count) {
        XChangeProperty(display_, requestor, property, type, format, PropModeReplace,
                        static_cast<const unsigned char*>(data), count);
    }

    void answer(const XSelectionRequestEvent& request) {
        const Atom property = request.property == None ? request.target : request.property;
        char* name = XGetAtomName(display_, request.target);
        const QByteArray target(name);
        XFree(name);
        {
            std::lock_guard lock(mutex_);
            asked_.append(target);
        }
        bool given = true;
        if (target == "TARGETS") {
            QList<long> atoms{long(atom("TARGETS"))};
            for (const Target& offered : targets_) atoms.append(long(atom(offered.name)));
            put(request.requestor, property, XA_ATOM, 32, atoms.data(), int(atoms.size()));
        } else if (auto it = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.name == target; });
                   it == targets_.end()) {
            given = false;
        } else if (it->data.size() > piece_) {
            const long size = long(it->data.size());
            put(request.requestor, property, atom("INCR"), 32, &size, 1);
            XSelectInput(display_, request.requestor, PropertyChangeMask);
            transfers_.append({request.requestor, property, atom(it->type), it->data});
        } else {
            put(request.requestor, property, atom(it->type), 8, it->data.constData(), int(it->data.size()));
        }
        XEvent notify{};
        notify.xselection = {SelectionNotify, 0, True, display_, request.requestor, request.selection,
                             request.target, given ? property : None, request.time};
        XSendEvent(display_, request.requestor, False, 0, &notify);
    }

    // The requestor took a piece (deleted the property): the next one, and an empty one at the end.
    void nextPiece(const XPropertyEvent& taken) {
        for (qsizetype i = 0; i < transfers_.size(); ++i) {
            Transfer& transfer = transfers_[i];
            if (transfer.requestor != taken.window || transfer.property != taken.atom) continue;
            const QByteArray piece = transfer.data.mid(transfer.sent, piece_);
            put(transfer.requestor, transfer.property, transfer.type, 8, piece.constData(), int(piece.size()));
            transfer.sent += piece.size();
            if (piece.isEmpty()) transfers_.removeAt(i);
            return;
        }
    }

    void serve() {
        while (!stop_) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == SelectionRequest) answer(event.xselectionrequest);
                if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) nextPiece(event.xproperty);
            }
            XFlush(display_);
            pollfd ready{ConnectionNumber(display_), POLLIN, 0};
            poll(&ready, 1, 20);
        }
    }

    struct Transfer {
        Window requestor;
        Atom property;
        Atom type;
        QByteArray data;
        qsizetype sent = 0;
    };
    const QList<Target> targets_;
    const qsizetype piece_;
    Display* display_ = nullptr;
    Window window_ = None;
    QList<Transfer> transfers_;
    std::thread serving_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    QList<QByteArray> asked_;
};

// Targets that name no data of the owner's: a snapshot leaves them out, though Qt lists them.
bool isData(const QString& format) {
    static const QStringList notData = {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS", "DELETE"};
    return !notData.contains(format) && !format.startsWith(QStringLiteral("application/x-qt-image"));
}

// What Qt's own clipboard reads of another program's clipboard, on the main thread: each format
// the snapshot keeps, with its data, in Qt's order.
platform::ClipboardContents readByQt() {
    platform::ClipboardContents contents;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    for (const QString& format : data->formats()) {
        const QByteArray bytes = data->data(format);
        if (isData(format) && !bytes.isNull()) contents.formats.append({format, bytes});
    }
    return contents;
}

// A display connection that owns `selection` and never reads its events again.
Display* silentOwner(const char* selection) {
    Display* silent = XOpenDisplay(nullptr);
    if (!silent) return nullptr;
    const Window window = XCreateSimpleWindow(silent, DefaultRootWindow(silent), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(silent, XInternAtom(silent, selection, False), window, CurrentTime);
    XSync(silent, False);
    return silent;
}

// One line a format, the data as its size and digest: what a comparison prints when it fails.
QStringList described(const platform::ClipboardContents& contents) {
    QStringList lines;
    for (const auto& [format, bytes] : contents.formats)
        lines << QStringLiteral("%1: %2 bytes, md5 %3").arg(format).arg(bytes.size())
                     .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
    return lines;
}

QByteArray utf16(const QString& text, bool byteOrderMark) {
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return byteOrderMark ? QByteArray("\xff\xfe", 2) + bytes : bytes;
}

}  // namespace

Q_DECLARE_METATYPE(QList<X11ClipboardOwner::Target>)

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
        const platform::ClipboardContents byQt = readByQt();
        const platform::ClipboardContents saved = QCoro::waitFor(clipboard.snapshot());
        QCOMPARE(described(saved), described(byQt));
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

    // Owners that are not Qt: what the snapshot and the text read are what Qt's own clipboard
    // reads (text in Latin-1 or UTF-8, HTML and URLs in UTF-16, data in increments), the targets
    // that are not data are never asked for, and a restore offers the same formats and bytes.
    void aSnapshotReadsAnotherProgramsClipboardAsQtDoes_data() {
        using Target = X11ClipboardOwner::Target;
        QTest::addColumn<QList<Target>>("targets");
        QTest::addColumn<int>("piece");
        QByteArray image(600'000, '\0');
        for (qsizetype i = 0; i < image.size(); ++i) image[i] = char((i * 7919) >> 5);
        QTest::newRow("Latin-1 text, UTF-16 HTML, an action") << QList<Target>{
            {"STRING", "STRING", QStringLiteral("café au lait").toLatin1()},
            {"text/html", "text/html", utf16(QStringLiteral("<b>café</b>"), true)},
            {"DELETE", "NULL", {}},
        } << (1 << 20);
        QTest::newRow("text as TEXT alone") << QList<Target>{{"TEXT", "STRING", "plain words"}} << (1 << 20);
        QTest::newRow("a browser's link") << QList<Target>{
            {"UTF8_STRING", "UTF8_STRING", "https://example.org/page"},
            {"text/x-moz-url", "text/x-moz-url", utf16(QStringLiteral("https://example.org/page\nThe page"), false)},
            {"text/html", "text/html", QByteArray("<a href=\"https://example.org/page\">The page</a>") + '\0'},
        } << (1 << 20);
        QTest::newRow("in increments") << QList<Target>{
            {"UTF8_STRING", "UTF8_STRING", QStringLiteral("ünïcode words ").repeated(15'000).toUtf8()},
            {"image/png", "image/png", image},
        } << 65'536;
    }
    void aSnapshotReadsAnotherProgramsClipboardAsQtDoes() {
        QFETCH(QList<X11ClipboardOwner::Target>, targets);
        QFETCH(int, piece);
        QtClipboard clipboard;
        const int before = QCoro::waitFor(clipboard.changeCount());
        X11ClipboardOwner owner(targets, piece);
        QTRY_VERIFY(QCoro::waitFor(clipboard.changeCount()) != before);

        const platform::ClipboardContents byQt = readByQt();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        const std::optional<QString> textByQt = data->hasText() ? std::optional(data->text()) : std::nullopt;
        owner.asked();
        const platform::ClipboardContents saved = QCoro::waitFor(clipboard.snapshot());
        QCOMPARE(described(saved), described(byQt));
        QCOMPARE(QCoro::waitFor(clipboard.string()), textByQt);
        QVERIFY(!owner.asked().contains("DELETE"));

        QCoro::waitFor(clipboard.restore(saved));
        platform::ClipboardContents elsewhere;
        for (const auto& [format, bytes] : readElsewhere().asKeyValueRange())
            if (isData(format)) elsewhere.formats.append({format, bytes});
        platform::ClipboardContents sorted = byQt;
        std::sort(sorted.formats.begin(), sorted.formats.end());
        for (auto& [format, bytes] : sorted.formats)  // Qt offers a list of URLs with a CRLF after each
            if (format == u"text/uri-list" && !bytes.endsWith("\r\n")) bytes += "\r\n";
        QCOMPARE(described(elsewhere), described(sorted));
    }

    // The same on the clipboard as on the selection: a snapshot and the text are awaited, not
    // waited for, and give nothing.
    void aSilentClipboardOwnerHoldsUpNeitherTheReadsNorTheMainThread() {
        QtClipboard clipboard(1000);
        const int before = QCoro::waitFor(clipboard.changeCount());
        Display* silent = silentOwner("CLIPBOARD");
        const auto closing = qScopeGuard([silent] { XCloseDisplay(silent); });
        QTRY_VERIFY(QCoro::waitFor(clipboard.changeCount()) != before);

        int ticks = 0;
        QTimer ticking;
        connect(&ticking, &QTimer::timeout, [&ticks] { ++ticks; });
        ticking.start(10);
        auto copying = clipboard.snapshot();
        QVERIFY(!copying.isReady());  // the main thread went on at once
        QVERIFY(QCoro::waitFor(std::move(copying)).isEmpty());
        auto reading = clipboard.string();
        QVERIFY(!reading.isReady());
        QCOMPARE(QCoro::waitFor(std::move(reading)), std::nullopt);
        QVERIFY(ticks > 0);
    }

    // A new owner while a read waits on the old one: the read starts again and has the new
    // owner's clipboard, not nothing.
    void aReadStartsAgainWhenTheClipboardChangesHands() {
        QtClipboard clipboard(1000);
        const int before = QCoro::waitFor(clipboard.changeCount());
        Display* silent = silentOwner("CLIPBOARD");
        const auto closing = qScopeGuard([silent] { XCloseDisplay(silent); });
        QTRY_VERIFY(QCoro::waitFor(clipboard.changeCount()) != before);

        auto copying = clipboard.snapshot();
        auto reading = clipboard.string();
        X11ClipboardOwner owner({{"UTF8_STRING", "UTF8_STRING", "the new words"}}, 1 << 20);
        QCOMPARE(described(QCoro::waitFor(std::move(copying))), QStringList{"text/plain: 13 bytes, md5 " +
                 QString::fromLatin1(QCryptographicHash::hash("the new words", QCryptographicHash::Md5).toHex())});
        QCOMPARE(QCoro::waitFor(std::move(reading)), std::optional<QString>("the new words"));
    }

    // An owner of the selection that never answers: the read gives up with nothing, and the
    // main thread's event loop runs all the while (the bot goes on drawing).
    void aSilentSelectionOwnerNeitherAnswersNorHoldsTheMainThread() {
        Display* silent = silentOwner("PRIMARY");
        QVERIFY(silent);
        const auto closing = qScopeGuard([silent] { XCloseDisplay(silent); });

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
