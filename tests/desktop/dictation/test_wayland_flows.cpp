// The hold flows on a Wayland desktop, under scripts/with-wayland: sway's own key bindings call
// `susso press`/`release` while flite speech plays into the virtual microphone; the words reach
// a Wayland-native target field through the virtual keyboard, the user's clipboard is the same
// afterwards, PRIMARY feeds a rewrite, and Susso's windows leave the focus with the target.
#include "platform/linux/LibsecretStore.h"
#include "services/APIKeys.h"
#include "support/DesktopDriver.h"
#include "support/dictation/TextTarget.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/LoopbackHttpServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using Reply = LoopbackHttpServer::Reply;

using DesktopDriver::waitUntil;

namespace {

const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog.");

// A Wayland client may set the clipboard only in answer to the user's input: a lone Shift
// gives the focused target an input event to answer.
bool touchKeyboard() { return DesktopDriver::run("wtype", {"-k", "Shift_L"}).has_value(); }

std::optional<QString> swaymsg(const QStringList& args) { return DesktopDriver::run("swaymsg", args, 5'000); }

// The windows in sway's tree, by title; the focused one comes first.
QStringList windows() {
    const auto tree = swaymsg({"-t", "get_tree", "-r"});
    if (!tree) return {};
    QStringList titles;
    std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
        const QString type = node["type"].toString();
        if ((type == u"con" || type == u"floating_con") && node.contains("pid")) {
            if (node["focused"].toBool())
                titles.prepend("focused:" + node["name"].toString());
            else
                titles.append(node["name"].toString());
        }
        for (const char* key : {"nodes", "floating_nodes"})
            for (const QJsonValue& child : node[key].toArray()) walk(child.toObject());
    };
    walk(QJsonDocument::fromJson(tree->toUtf8()).object());
    return titles;
}

// The window of sway's tree with this title, or nothing.
QJsonObject node(const QString& title) {
    const auto tree = swaymsg({"-t", "get_tree", "-r"});
    if (!tree) return {};
    std::function<QJsonObject(const QJsonObject&)> find = [&](const QJsonObject& n) {
        if (n.contains("pid") && n["name"].toString() == title) return n;
        for (const char* key : {"nodes", "floating_nodes"})
            for (const QJsonValue& child : n[key].toArray())
                if (QJsonObject found = find(child.toObject()); !found.isEmpty()) return found;
        return QJsonObject();
    };
    return find(QJsonDocument::fromJson(tree->toUtf8()).object());
}

QString focusedTitle() {
    const QStringList all = windows();
    return !all.isEmpty() && all.first().startsWith("focused:") ? all.first().mid(8) : QString();
}

// One format of the Wayland clipboard, as another program reads it.
QByteArray clipboardFormat(const QString& type) {
    QProcess paste;
    paste.start("wl-paste", {"--no-newline", "--type", type});
    paste.waitForFinished(5'000);
    return paste.exitCode() == 0 ? paste.readAllStandardOutput() : QByteArray();
}

// Carries the commands of sway's key bindings to `susso`: under the harness sway runs as
// another user (it refuses root) and writes each command into a FIFO; this runs it as ours,
// taking only hotkey commands.
class BindingRelay {
public:
    BindingRelay(const QString& fifo, const QProcessEnvironment& env) : fifo_(fifo), env_(env) {
        ::unlink(qPrintable(fifo));
        ::mkfifo(qPrintable(fifo), 0600);
        ::chmod(qPrintable(fifo), 0666);
        fd_ = ::open(qPrintable(fifo), O_RDWR | O_CLOEXEC);
        thread_ = std::thread([this] { run(); });
    }
    ~BindingRelay() {
        [[maybe_unused]] auto written = ::write(fd_, "stop\n", 5);
        thread_.join();
        ::close(fd_);
        ::unlink(qPrintable(fifo_));
    }
    // "press pasteDictate", with when it arrived (monotonic ms) and susso's exit code.
    struct Ran {
        QString command;
        qint64 at;
        int exitCode;
    };
    QList<Ran> ran() {
        QMutexLocker lock(&mutex_);
        return ran_;
    }

private:
    void run() {
        static const QRegularExpression hotkeyCommand("^(press|release|toggle) [A-Za-z]+$|^cancel$");
        QByteArray pending;
        char buffer[256];
        for (;;) {
            const ssize_t count = ::read(fd_, buffer, sizeof buffer);
            if (count <= 0) return;
            pending.append(buffer, count);
            int end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(pending.left(end)).trimmed();
                pending.remove(0, end + 1);
                if (line == u"stop") return;
                if (!hotkeyCommand.match(line).hasMatch()) continue;
                const qint64 at = QDeadlineTimer::current().deadline();
                QProcess susso;
                susso.setProcessEnvironment(env_);
                susso.start(QStringLiteral(SUSSO_BINARY), line.split(u' '));
                susso.waitForFinished(10'000);
                QMutexLocker lock(&mutex_);
                ran_.append({line, at, susso.exitCode()});
            }
        }
    }
    QString fifo_;
    QProcessEnvironment env_;
    int fd_ = -1;
    std::thread thread_;
    QMutex mutex_;
    QList<Ran> ran_;
};

}  // namespace

class WaylandFlowsTest : public QObject {
    Q_OBJECT
    KeyNotifier keySaves;  // no one follows the keys here
    QTemporaryDir dir;
    QString speech, instruction, fifo;
    std::unique_ptr<SussoProcess> susso;
    std::unique_ptr<BindingRelay> relay;
    std::unique_ptr<LoopbackHttpServer> chat;

    void startSusso(bool onboarded = true) {
        susso = std::make_unique<SussoProcess>(dir.path());
        susso->writeSettings({{"transcriptionEngine", "apple-speech"},
                              {"firstRunDone", onboarded},
                              {"showCompanion", true},
                              {"openaiBaseURL", chat->baseURL()}});
        relay = std::make_unique<BindingRelay>(fifo, susso->environment());
        if (!onboarded) susso->forgetOnboarding();
        susso->start();
    }

    // Holds `modifiers` and Space on the virtual keyboard, through one wtype, for as long as
    // `wav` takes to play plus a margin on each side: sway's bindings fire on the press and on
    // the release.
    bool holdAndSpeak(const QString& flow, const QStringList& modifiers, const QString& wav) {
        const qsizetype logged = susso->log().size();
        const int speechMs = int(DesktopDriver::run("soxi", {"-D", wav}).value_or("3").trimmed().toDouble() * 1000);
        QStringList args;
        for (const QString& m : modifiers) args << "-M" << m;
        args << "-P" << "space" << "-s" << QString::number(speechMs + 2500) << "-p" << "space";
        for (const QString& m : modifiers) args << "-m" << m;
        QProcess keyboard;
        keyboard.start("wtype", args);
        const bool recording = waitUntil([&] {
            susso->waitForLog(QString(), 0);
            return susso->log().indexOf(flow + ": recording", logged) >= 0;
        }, 2'000);
        if (recording) DesktopDriver::run("paplay", {"--device=vmic_sink", wav}, 30'000);
        keyboard.waitForFinished(speechMs + 10'000);
        return recording;
    }

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("SUSSO_WAYLAND_ROOT") || qEnvironmentVariableIsEmpty("SWAYSOCK"))
            QSKIP("Runs inside scripts/with-wayland.");
        for (const char* tool : {"flite", "sox", "paplay", "wtype", "wl-paste", "swaymsg"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) QSKIP("flite, sox, paplay, wtype, wl-clipboard and sway are needed");
        qputenv("SUSSO_TARGET_QPA", "wayland");
        // Susso's windows through XWayland where the harness has it; its services speak Wayland.
        qputenv("SUSSO_APP_QPA", qEnvironmentVariableIsEmpty("DISPLAY") ? "wayland" : "xcb");
        speech = dir.filePath("speech.wav");
        instruction = dir.filePath("instruction.wav");
        QVERIFY(AudioFixtures::speak(sentence, speech));
        QVERIFY(AudioFixtures::speak(QStringLiteral("Please make it friendlier."), instruction));
        QVERIFY(APIKeys(std::make_shared<LibsecretStore>(), keySaves).save(APIKeys::openAI, QStringLiteral("sk-loopback")));
        chat = std::make_unique<LoopbackHttpServer>();

        fifo = qEnvironmentVariable("SUSSO_WAYLAND_SHARED") + "/bindings.fifo";
        const QString write = " exec echo %1 > " + fifo;
        for (const auto& [keys, name] : {std::pair{"Mod1+space", "pasteDictate"}, std::pair{"Ctrl+Mod1+space", "rewriteSelection"}}) {
            QVERIFY(swaymsg({QString("bindsym --no-repeat %1").arg(keys) + write.arg(QString("press ") + name)}));
            QVERIFY(swaymsg({QString("bindsym --release %1").arg(keys) + write.arg(QString("release ") + name)}));
        }
    }

    void cleanup() {
        if (susso) susso->terminate();
        susso.reset();
        relay.reset();
    }

    void dictationThroughSwayBindings_data() {
        QTest::addColumn<bool>("richClipboard");
        QTest::newRow("the user's clipboard holds text, HTML and an image") << true;
        QTest::newRow("the user's clipboard holds plain text") << false;
    }
    void dictationThroughSwayBindings() {
        QFETCH(bool, richClipboard);
        TextTarget target(dir.path());
        QVERIFY(target.start());
        QVERIFY(waitUntil([] { return focusedTitle() == "Text target"; }, 5'000));
        QVERIFY(touchKeyboard());
        QList<std::pair<QString, QByteArray>> userClipboard = textTargetClipboard();
        if (richClipboard) {
            QVERIFY(target.command("own-clipboard"));
        } else {
            userClipboard = {userClipboard.first()};
            QVERIFY(DesktopDriver::run("sh", {"-c", "printf %s \"$0\" | wl-copy --type text/plain", QString::fromUtf8(userClipboard.first().second)}));
        }
        QVERIFY(waitUntil([&] { return clipboardFormat(userClipboard.last().first) == userClipboard.last().second; }, 5'000));

        startSusso();
        QVERIFY2(susso->waitForLog("launch finished", 20'000), qPrintable(susso->log()));
        QVERIFY2(susso->log().contains("desktop routes: hotkeys: desktop bindings; clipboard: data-control; selection: "
                                       "data-control; paste: virtual keyboard; typing: virtual keyboard"),
                 qPrintable(susso->log()));
        // The bot is up and the target kept the focus.
        // Through XWayland the bot is a window sway does not manage (absent from its tree).
        const bool xwayland = !qEnvironmentVariableIsEmpty("DISPLAY");
        QVERIFY2(waitUntil([&] {
            return xwayland ? !DesktopDriver::visibleWindows("^Susso bot$").isEmpty() : windows().contains("Susso bot");
        }, 10'000), qPrintable(windows().join(", ")));
        QTest::qWait(500);
        QVERIFY2(focusedTitle() == "Text target", qPrintable(windows().join(", ")));

        QVERIFY2(holdAndSpeak("dictation", {"alt"}, speech), qPrintable(susso->log()));
        QVERIFY2(waitUntil([&] { return !target.text().isEmpty(); }, 60'000), qPrintable(susso->log()));
        QTest::qWait(1000);  // past the clipboard's restore
        const QString text = target.text();
        QVERIFY2(text.contains("fox") || text.contains("dog"), qPrintable(text));
        QJsonArray saved;
        QVERIFY(waitUntil([&] {
            saved = susso->historyEntries();
            return !saved.isEmpty();
        }, 5'000));
        QCOMPARE(saved.last().toObject()["text"].toString(), text);
        for (const auto& [format, bytes] : userClipboard) QCOMPARE(clipboardFormat(format), bytes);
        QCOMPARE(focusedTitle(), QStringLiteral("Text target"));

        // The bindings ran one press and one release, and the figure for the note.
        const auto ran = relay->ran();
        QStringList commands;
        for (const auto& r : ran) commands << r.command + (r.exitCode == 0 ? "" : " (failed)");
        QCOMPARE(commands, (QStringList{"press pasteDictate", "release pasteDictate"}));
        const QList<qint64> changes = target.changeTimes();
        qInfo("binding's release to text in the target: %lld ms", changes.last() - ran.last().at);
    }

    // The transcript panel floats over the application in use, on every workspace, and leaves
    // it the keyboard when it shows.
    void thePanelFloatsEverywhereWithoutTakingTheKeyboard() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("Susso's windows go through XWayland; this harness has none.");
        TextTarget target(dir.path());
        QVERIFY(target.start());
        QVERIFY(waitUntil([] { return focusedTitle() == "Text target"; }, 5'000));
        startSusso();
        QVERIFY2(susso->waitForLog("sway: the transcript panel floats", 20'000), qPrintable(susso->log()));
        QProcess show;
        show.setProcessEnvironment(susso->environment());
        show.start(QStringLiteral(SUSSO_BINARY), {"toggle", "showPanel"});
        QVERIFY(show.waitForFinished(10'000) && show.exitCode() == 0);

        QJsonObject panel;
        QVERIFY2(waitUntil([&] {
            panel = node("Susso");
            return !panel.isEmpty();
        }, 10'000), qPrintable(windows().join(", ")));
        QTest::qWait(500);
        QCOMPARE(panel["type"].toString(), QStringLiteral("floating_con"));
        QVERIFY(node("Susso")["sticky"].toBool());
        QVERIFY2(focusedTitle() == "Text target", qPrintable(windows().join(", ")));
    }

    // A new user's typing step tries this desktop's route with one insert into its own field.
    void theFirstRunTryTypesIntoItsOwnField() {
        startSusso(false);
        QVERIFY2(susso->waitForLog(QRegularExpression("first-run window: first frame after \\d+ ms")), qPrintable(susso->log()));
        QVERIFY2(waitUntil([] { return focusedTitle() == "Welcome to Susso"; }, 5'000), qPrintable(windows().join(", ")));
        // Tab to the forward button and press it, then Tab to "Try it".
        auto tabTo = [&](const QString& control) {
            for (int i = 0; i < 12; ++i) {
                if (!DesktopDriver::run("wtype", {"-k", "Tab"})) return false;
                if (susso->waitForLog(QRegularExpression("focus on " + control), 400)) return true;
            }
            return false;
        };
        // Every wtype brings its own virtual keyboard, whose keymap XWayland takes a moment to
        // adopt: a key sent straight after another can be lost, so each press waits a little.
        QVERIFY2(tabTo("forwardButton"), qPrintable(susso->log()));
        QTest::qWait(700);
        QVERIFY(DesktopDriver::run("wtype", {"-k", "Return"}));
        QTest::qWait(700);
        QVERIFY2(tabTo("tryInsert"), qPrintable(susso->log()));
        QTest::qWait(700);
        QVERIFY(DesktopDriver::run("wtype", {"-k", "Return"}));
        QVERIFY2(susso->waitForLog("first-run: the try worked", 10'000), qPrintable(susso->log()));
    }

    void rewriteReadsThePrimarySelection() {
        chat->answer(Reply{200, QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{
                                                  {"message", QJsonObject{{"role", "assistant"},
                                                                          {"content", "Hello there, dear friend!"}}}}}}})
                                    .toJson()});
        TextTarget target(dir.path());
        QVERIFY(target.start());
        QVERIFY(target.command("set hey you"));
        QVERIFY(waitUntil([] { return focusedTitle() == "Text target"; }, 5'000));
        QVERIFY(touchKeyboard());
        QVERIFY(target.command("select"));
        QVERIFY(waitUntil([] { return DesktopDriver::run("wl-paste", {"--primary", "--no-newline"}).value_or("") == "hey you"; }, 5'000));
        startSusso();
        QVERIFY2(susso->waitForLog("launch finished", 20'000), qPrintable(susso->log()));
        QTest::qWait(500);
        QVERIFY2(holdAndSpeak("rewrite", {"ctrl", "alt"}, instruction), qPrintable(susso->log()));
        QVERIFY2(waitUntil([&] { return target.text() == "Hello there, dear friend!"; }, 60'000),
                 qPrintable(target.text() + "\n" + susso->log()));
        for (const auto& request : chat->requests()) {
            if (request.path != "/v1/chat/completions") continue;
            const QString prompt = QJsonDocument::fromJson(request.body).object()["messages"].toArray().first().toObject()["content"].toString();
            QVERIFY2(prompt.contains("SELECTED:\n<<<\nhey you\n>>>"), qPrintable(prompt));
        }
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const auto target = runTextTargetIfAsked()) return *target;
    WaylandFlowsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_wayland_flows.moc"
