// The real app under the desktop harness: the hotkeys held through XTEST, flite speech in the
// virtual microphone, System speech hearing it, and a target program receiving the words:
// dictation, rewrite against a loopback chat server, a held Alt, CapsLock, terminals, a
// program's own rule, and the user's replacements and spoken punctuation (in the field and
// from `susso transcribe`).
#include "platform/linux/LibsecretStore.h"
#include "services/APIKeys.h"
#include "support/DesktopDriver.h"
#include "support/dictation/TextTarget.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/LoopbackHttpServer.h"
#include "text/Replacements.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Reply = LoopbackHttpServer::Reply;

using DesktopDriver::waitUntil;

namespace {

const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog.");
// Spoken punctuation as flite says it and System speech hears it. flite's "comma" and "full
// stop" come back as other words ("comet", "so stop"), and "Susso" is no word of System speech's
// dictionary, so the take says what comes through: "period" and "new line", and a phrase the
// user's replacement rewrites.
const QString spokenCommands = QStringLiteral("hello period new line see you soon");
const QString formatted = QStringLiteral("Hello.\nSee you soon, Susso.");

QMap<QString, QByteArray> clipboardNow() {
    QMap<QString, QByteArray> formats;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data) return formats;
    for (const QString& format : data->formats())
        if (!format.startsWith("application/x-qt-image")) formats.insert(format, data->data(format));
    return formats;
}

}  // namespace

class CursorFlowsTest : public QObject {
    Q_OBJECT
    KeyNotifier keySaves;  // no one follows the keys here
    QTemporaryDir dir;
    QString speech, instruction, commands;
    std::unique_ptr<SussoProcess> susso;
    std::unique_ptr<LoopbackHttpServer> chat;

    // Starts Susso afresh (pasting as `injectMode` says, when given, with `more` settings) and
    // waits for its launch.
    [[nodiscard]] bool launchSusso(const QString& injectMode = {}, const QVariantMap& more = {}) {
        susso.reset();
        susso = std::make_unique<SussoProcess>(dir.path());
        QVariantMap settings{{"transcriptionEngine", "apple-speech"},
                             {"showCompanion", false},
                             {"openaiBaseURL", chat->baseURL()},
                             {"pasteInjectMode", injectMode.isEmpty() ? QVariant() : QVariant(injectMode)},
                             {"replacements", QVariant()},
                             {"formatSpeech", QVariant()},
                             {"appRules", QVariant()}};
        settings.insert(more);
        return susso->launch(settings);
    }

    // `susso transcribe` with the app's settings: its output, or the error it printed.
    QString transcribeCommand(const QStringList& args) {
        QProcess command;
        command.setProcessEnvironment(susso->environment());
        command.start(QStringLiteral(SUSSO_BINARY), QStringList{"transcribe", "--engine", "system"} + args);
        if (!command.waitForFinished(60'000)) return QStringLiteral("no answer in time");
        return QString::fromUtf8(command.exitCode() == 0 ? command.readAllStandardOutput() : command.readAllStandardError());
    }

    // Holds `hotkey` (xdotool names, "alt+space") while `wav` plays into the microphone, and lets
    // go of the last key; the others stay down when `keepModifiers` is set.
    bool holdAndSpeak(const QString& flow, const QString& hotkey, const QString& wav, bool keepModifiers = false) {
        const qsizetype logged = susso->log().size();
        DesktopDriver::run("xdotool", {"keydown", hotkey});
        if (!waitUntil([&] { susso->waitForLog(QString(), 0); return susso->log().indexOf(flow + ": recording", logged) >= 0; }, 10'000))
            return false;
        DesktopDriver::run("paplay", {"--device=vmic_sink", wav}, 30'000);
        QTest::qWait(400);
        const QStringList keys = hotkey.split('+');
        DesktopDriver::run("xdotool", {"keyup", keys.last()});
        if (!keepModifiers)
            for (qsizetype i = keys.size() - 2; i >= 0; --i) DesktopDriver::run("xdotool", {"keyup", keys[i]});
        return true;
    }

private slots:
    void initTestCase() {
        if (!DesktopDriver::harnessPresent()) QSKIP("Runs inside scripts/with-desktop.");
        for (const char* tool : {"flite", "sox", "paplay", "xdotool"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) QSKIP("flite, sox, paplay and xdotool are needed");
        speech = dir.filePath("speech.wav");
        instruction = dir.filePath("instruction.wav");
        commands = dir.filePath("commands.wav");
        QVERIFY(AudioFixtures::speak(sentence, speech));
        QVERIFY(AudioFixtures::speak(QStringLiteral("Please make it friendlier."), instruction));
        QVERIFY(AudioFixtures::speak(spokenCommands, commands));
        QVERIFY(APIKeys(std::make_shared<LibsecretStore>(), keySaves).save(APIKeys::openAI, QStringLiteral("sk-loopback")));
        chat = std::make_unique<LoopbackHttpServer>();
    }

    void cleanup() {
        if (susso) susso->terminate();
        susso.reset();
        DesktopDriver::run("xdotool", {"keyup", "ctrl", "alt", "shift", "space"});
    }

    void dictatedWordsArriveOnceAndTheClipboardSurvives() {
        TextTarget target(dir.path());
        QVERIFY(target.start());
        QVERIFY(target.command("own-clipboard"));
        QTRY_COMPARE(clipboardNow().value("image/png"), textTargetClipboard().at(2).second);
        QVERIFY2(launchSusso(), qPrintable(susso->log()));

        QVERIFY(holdAndSpeak("dictation", "alt+space", speech));
        QVERIFY2(waitUntil([&] { return !target.text().isEmpty(); }, 60'000), qPrintable(susso->log()));
        QTest::qWait(1000);  // past the clipboard's restore
        const QString text = target.text();
        QVERIFY2(text.contains("fox") || text.contains("dog"), qPrintable(text));
        QCOMPARE(text.count("brown"), text.contains("brown") ? 1 : 0);
        QVERIFY2(!text.contains("^V"), qPrintable(text));
        // Saved once, as exactly the words the field received.
        QJsonArray saved;
        QVERIFY(waitUntil([&] {
            saved = susso->historyEntries();
            return !saved.isEmpty();
        }, 5'000));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().toObject()["source"].toString(), QStringLiteral("dictate"));
        QCOMPARE(saved.first().toObject()["engine"].toString(), QStringLiteral("apple-speech"));
        QCOMPARE(saved.first().toObject()["text"].toString(), text);
        // Another process's clipboard, every format byte for byte.
        QMap<QString, QByteArray> expected;
        for (const auto& [format, bytes] : textTargetClipboard()) expected.insert(format, bytes);
        const auto now = clipboardNow();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) QCOMPARE(now.value(it.key()), it.value());
    }

    void rewriteReplacesTheSelectionWithTheChatAnswer() {
        chat->answer(Reply{200, QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{
                                                  {"message", QJsonObject{{"role", "assistant"},
                                                                          {"content", "Hello there, dear friend!"}}}}}}})
                                    .toJson()});
        TextTarget target(dir.path());
        QVERIFY(target.start());
        QVERIFY(target.command("set hey you"));
        QVERIFY(target.command("select"));
        QVERIFY2(launchSusso(), qPrintable(susso->log()));

        QVERIFY(holdAndSpeak("rewrite", "ctrl+alt+space", instruction));
        QVERIFY2(waitUntil([&] { return target.text() == "Hello there, dear friend!"; }, 60'000),
                 qPrintable(target.text() + "\n" + susso->log()));
        // The app also asks which chat models the key may use; one completion was asked for.
        QList<LoopbackHttpServer::Request> completions;
        for (const auto& request : chat->requests())
            if (request.path == "/v1/chat/completions") completions << request;
        QCOMPARE(completions.size(), 1);
        QCOMPARE(completions.first().header("Authorization"), QByteArray("Bearer sk-loopback"));
        const QString prompt = QJsonDocument::fromJson(completions.first().body)
                                   .object()["messages"].toArray().first().toObject()["content"].toString();
        QVERIFY2(prompt.contains("SELECTED:\n<<<\nhey you\n>>>\n\nINSTRUCTION:\n"), qPrintable(prompt));
        const QString heard = prompt.section("INSTRUCTION:\n", 1).section("\n\nREWRITTEN:", 0, 0);
        QVERIFY2(heard.contains("friend") || heard.contains("make") || heard.contains("please"), qPrintable(heard));
    }

    // Dictation with "Your server" chosen: the take goes to the server on loopback (a stand-in
    // here; tests/integration/engines/test_whisper_server.cpp runs whisper.cpp's own) and its
    // words arrive at the cursor.
    void dictationGoesThroughYourServer() {
        LoopbackHttpServer box;
        box.setHandler([](const LoopbackHttpServer::Request& request) {
            if (request.path == "/v1/models") return Reply{404, "Not Found"};
            return Reply{200, "{\"text\":\" Words from your server.\\n\"}", {{"Content-Type", "application/json"}}};
        });
        TextTarget target(dir.path());
        QVERIFY(target.start());
        susso.reset();
        susso = std::make_unique<SussoProcess>(dir.path());
        QVERIFY2(susso->launch({{"transcriptionEngine", "own-server"},
                                {"autoPickLocalForPaste", false},
                                {"serverBaseURL", box.baseURL()},
                                {"showCompanion", false}}),
                 qPrintable(susso->log()));
        // Ready once it has answered its check.
        QVERIFY(waitUntil([&] { return !box.requests().isEmpty(); }, 10'000));

        QVERIFY(holdAndSpeak("dictation", "alt+space", speech));
        QVERIFY2(waitUntil([&] { return target.text() == "Words from your server."; }, 60'000),
                 qPrintable(target.text() + "\n" + susso->log()));
        const auto& request = box.requests().last();
        QCOMPARE(request.path, QByteArray("/v1/audio/transcriptions"));
        QVERIFY(request.body.contains("name=\"response_format\"\r\n\r\njson"));
        QVERIFY(request.body.contains("RIFF"));
        QVERIFY(request.header("Authorization").isEmpty());
        // Saved with the engine that heard it (earlier tests' entries are in the same history).
        QVERIFY(waitUntil([&] {
            const QJsonArray saved = susso->historyEntries();
            return !saved.isEmpty() && saved.first().toObject()["engine"].toString() == "own-server";
        }, 5'000));
    }

    void aHeldAltAndCapsLockDoNotChangeTheWords_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("capsLock");
        QTest::newRow("pasted with Alt still down") << "" << false;
        QTest::newRow("typed with Alt still down and CapsLock on") << "type" << true;
    }
    void aHeldAltAndCapsLockDoNotChangeTheWords() {
        QFETCH(QString, mode);
        QFETCH(bool, capsLock);
        TextTarget target(dir.path());
        QVERIFY(target.start());
        // System speech's words as it writes them, without the spoken formatting's capitals.
        QVERIFY2(launchSusso(mode, {{"formatSpeech", false}}), qPrintable(susso->log()));
        if (capsLock) DesktopDriver::run("xdotool", {"key", "Caps_Lock"});
        QVERIFY(holdAndSpeak("dictation", "alt+space", speech, true));
        const bool arrived = waitUntil([&] { return !target.text().isEmpty(); }, 60'000);
        QTest::qWait(500);
        DesktopDriver::run("xdotool", {"keyup", "alt"});
        if (capsLock) DesktopDriver::run("xdotool", {"key", "Caps_Lock"});
        QVERIFY2(arrived, qPrintable(susso->log()));
        const QString text = target.text();
        // System speech writes lower-case words; CapsLock or Alt would have changed them.
        QCOMPARE(text, text.toLower());
        QVERIFY2(text.contains("fox") || text.contains("dog"), qPrintable(text));
    }

    void theUsersWordsAndSpokenPunctuationReachTheField() {
        TextTarget target(dir.path(), {}, TextTarget::Field::lines);
        QVERIFY(target.start());
        QVERIFY2(launchSusso({}, {{"replacements", Replacements::serialise({{"see you soon", "see you soon, Susso"}})}}), qPrintable(susso->log()));
        QVERIFY(holdAndSpeak("dictation", "alt+space", commands));
        QVERIFY2(waitUntil([&] { return target.text() == formatted; }, 60'000),
                 qPrintable(target.text() + "\n" + susso->log()));
        // The history keeps what the user got; the command line gives the same, or the raw words.
        QVERIFY2(waitUntil([&] {
            const QJsonArray saved = susso->historyEntries();
            return std::any_of(saved.begin(), saved.end(), [](const QJsonValue& entry) { return entry["text"] == formatted; });
        }, 5'000), qPrintable(QJsonDocument(susso->historyEntries()).toJson()));
        QCOMPARE(transcribeCommand({commands}), formatted + u'\n');
        QCOMPARE(transcribeCommand({"--raw", commands}), spokenCommands + u'\n');
    }

    void terminalsGetTheirOwnPaste_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::newRow("a terminal that pastes with Ctrl+Shift+V") << "kitty";
        QTest::newRow("a terminal without a clipboard paste") << "xterm";
    }
    void terminalsGetTheirOwnPaste() {
        QFETCH(QString, windowClass);
        TextTarget target(dir.path(), windowClass);
        QVERIFY(target.start());
        QVERIFY2(launchSusso(), qPrintable(susso->log()));
        QVERIFY(holdAndSpeak("dictation", "alt+space", speech));
        QVERIFY2(waitUntil([&] { return target.text().contains("fox") || target.text().contains("dog"); }, 60'000),
                 qPrintable(target.text() + "\n" + susso->log()));
        QTest::qWait(500);
        QVERIFY2(!target.text().contains("^V"), qPrintable(target.text()));
    }

    // A chat program's rule: the words, a space, then Enter (a new line in this field).
    void aProgramsRuleAddsASpaceAndEnter() {
        TextTarget target(dir.path(), QStringLiteral("chatter"), TextTarget::Field::lines);
        QVERIFY(target.start());
        QVERIFY2(launchSusso({}, {{"appRules", R"([{"apps": ["Chatter"], "trailingSpace": true, "enter": true}])"}}),
                 qPrintable(susso->log()));
        QVERIFY(holdAndSpeak("dictation", "alt+space", speech));
        QVERIFY2(waitUntil([&] { return target.text().endsWith(QStringLiteral(" \n")); }, 60'000),
                 qPrintable(target.text() + "\n" + susso->log()));
        QVERIFY2(target.text().contains("fox") || target.text().contains("dog"), qPrintable(target.text()));
        QTest::qWait(500);
        QCOMPARE(target.text().count(u'\n'), 1);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const auto target = runTextTargetIfAsked()) return *target;
    CursorFlowsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_cursor_flows.moc"
