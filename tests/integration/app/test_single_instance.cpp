// The running instance's command socket, spoken to from this process through the event loop:
// answers line by line, refuses lines longer than any command, lets quiet senders go, and
// keeps listening when its socket file goes away or the process runs out of open files.
#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A program sending commands from this thread; what it receives is collected as it comes.
struct Sender {
    QLocalSocket socket;
    QByteArray received;
    explicit Sender(const QString& path) {
        QObject::connect(&socket, &QLocalSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToServer(path);
    }
};

// A plain program on another thread: connects, sends `data` (as much of it as the instance
// takes), and answers all that came back until the instance closed the connection.
QByteArray exchange(const QString& path, const QByteArray& data) {
    auto talk = std::async(std::launch::async, [path = QFile::encodeName(path), data] {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const timeval patience{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return QByteArray("(no connection)");
        }
        for (qsizetype sent = 0; sent < data.size();) {
            const ssize_t n = ::send(fd, data.constData() + sent, std::size_t(data.size() - sent), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            sent += n;
        }
        QByteArray received;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
        if (errno == EAGAIN) received += "(still open)";
        ::close(fd);
        return received;
    });
    QTest::qWaitFor([&] { return talk.wait_for(0s) == std::future_status::ready; }, 30'000);
    return talk.get();
}

bool isSocket(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

int highestOpenFile() {
    int highest = 2;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries))
        highest = std::max(highest, name.toInt());
    return highest;
}

QStringList warnings;
void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) warnings << message;
}

const QByteArray tooLong = "error A command is one short line, and this one ran past 4 KiB without ending, so Susso closed the connection.\n";
const QByteArray quiet = "error Nothing came for a while, so Susso closed the connection; send each command as one line.\n";

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<SingleInstance> instance;
    QStringList commands;

    QString socketPath() const { return dir.filePath("instance.sock"); }

private slots:
    void init() {
        commands.clear();
        instance = std::make_unique<SingleInstance>(dir.path(), SingleInstance::Limits{1000ms, 50ms});
        QVERIFY(instance->claim());
        instance->setCommandHandler([this](const QString& line) -> Result<void> {
            commands << line;
            if (line == "toggle dictate") return failure(QStringLiteral("test"), 2, QStringLiteral("There is no hotkey called \"dictate\"."));
            return {};
        });
    }

    void cleanup() {
        instance.reset();
        QVERIFY(!QFile::exists(socketPath()));
    }

    void answersEachLineInTurn() {
        QVERIFY(isSocket(socketPath()));
        QSignalSpy showPanel(instance.get(), &SingleInstance::showPanelRequested);
        QCOMPARE(exchange(socketPath(), "press pasteDictate\ntoggle dictate\nshow-panel\n"),
                 "ok\nerror There is no hotkey called \"dictate\".\nok\n" + quiet);
        QCOMPARE(commands, (QStringList{"press pasteDictate", "toggle dictate"}));
        QCOMPARE(showPanel.count(), 1);
    }

    // What comes back tells how the connection ended: closed at once on a refusal, or only
    // when the sender had been quiet for a while.
    void refusesALineLongerThanAnyCommand_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<int>("taken");
        QTest::newRow("just fits") << QByteArray(SingleInstance::longestLine - 1, 'x') + "\n" << "ok\n" + quiet << 1;
        QTest::newRow("one byte too long") << QByteArray(SingleInstance::longestLine, 'x') + "\n" << tooLong << 0;
        QTest::newRow("a mebibyte that never ends") << QByteArray(1 << 20, 'x') << tooLong << 0;
        QTest::newRow("after a good line") << "press pasteDictate\n" + QByteArray(1 << 20, 'x') << "ok\n" + tooLong << 1;
    }
    void refusesALineLongerThanAnyCommand() {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, received);
        QFETCH(int, taken);
        QCOMPARE(exchange(socketPath(), sent), received);
        QCOMPARE(commands.size(), taken);
        // The next sender is served as ever.
        QCOMPARE(exchange(socketPath(), "release pasteDictate\n"), "ok\n" + quiet);
    }

    void letsAQuietSenderGo_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("nothing sent") << QByteArray();
        QTest::newRow("half a line") << QByteArray("press paste");
    }
    void letsAQuietSenderGo() {
        QFETCH(QByteArray, sent);
        QCOMPARE(exchange(socketPath(), sent), quiet);
        QVERIFY(commands.isEmpty());
    }

    void listensAgainWhenItsSocketFileGoes_data() {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("removed") << false;
        QTest::newRow("replaced by another file") << true;
    }
    void listensAgainWhenItsSocketFileGoes() {
        QFETCH(bool, replaced);
        if (replaced) {
            QFile other(dir.filePath("other"));
            QVERIFY(other.open(QIODevice::WriteOnly));
            QCOMPARE(::rename(QFile::encodeName(other.fileName()).constData(), QFile::encodeName(socketPath()).constData()), 0);
        } else {
            QVERIFY(QFile::remove(socketPath()));
        }
        QTRY_VERIFY(isSocket(socketPath()));
        QCOMPARE(exchange(socketPath(), "toggle showPanel\n"), "ok\n" + quiet);
    }

    void answersAgainAfterRunningOutOfFiles() {
        // The process may open only a few more files, and then opens them all.
        struct rlimit was {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &was), 0);
        struct rlimit low = was;
        low.rlim_cur = rlim_t(highestOpenFile() + 16);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
        std::vector<int> held;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(fd);
        // One for the sender: the instance then has none to take its connection with.
        ::close(held.back());
        held.pop_back();
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        Sender sender(socketPath());
        sender.socket.write("press pasteDictate\n");
        const bool refused = QTest::qWaitFor([] { return !warnings.isEmpty(); }, 5000);
        qInstallMessageHandler(previous);
        for (int fd : held) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &was);

        QVERIFY(refused);
        QVERIFY2(warnings.first().startsWith("Couldn't take a command connection"), qPrintable(warnings.join('\n')));
        QVERIFY(isSocket(socketPath()));
        // The sender waited in the queue and is answered now that files are free again.
        QTRY_COMPARE(sender.received, QByteArray("ok\n"));
        QCOMPARE(exchange(socketPath(), "release pasteDictate\n"), "ok\n" + quiet);
        QCOMPARE(commands, (QStringList{"press pasteDictate", "release pasteDictate"}));
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "test_single_instance.moc"
