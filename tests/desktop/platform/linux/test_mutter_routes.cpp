// GNOME's clipboard and paste keys through mutter's remote desktop sessions, against a real
// headless mutter (scripts/with-mutter) and a Wayland-native target field: every format of the
// user's clipboard read and put back, our own words read back through the compositor while the
// main thread waits, Ctrl+V landing in the focused field, and an empty clipboard left empty.
#include "platform/linux/MutterClipboard.h"
#include "platform/linux/MutterInput.h"
#include "platform/linux/MutterSession.h"
#include "support/DesktopDriver.h"
#include "support/dictation/TextTarget.h"
#include "support/platform/linux/MutterClipboardReader.h"

#include <QCoro/QCoroTask>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

using DesktopDriver::waitUntil;

namespace {

QMap<QString, QByteArray> asMap(const QList<std::pair<QString, QByteArray>>& formats) {
    QMap<QString, QByteArray> map;
    for (const auto& [type, bytes] : formats) map.insert(type, bytes);
    return map;
}

// True when every format of `expected` is in `seen` with the same bytes.
bool holds(const QMap<QString, QByteArray>& seen, const QList<std::pair<QString, QByteArray>>& expected) {
    for (const auto& [type, bytes] : expected)
        if (seen.value(type) != bytes) return false;
    return true;
}

QString describe(const QMap<QString, QByteArray>& seen) {
    QStringList parts;
    for (auto it = seen.begin(); it != seen.end(); ++it) parts << it.key() + ": " + QString::number(it.value().size()) + " bytes";
    return parts.isEmpty() ? QStringLiteral("(empty)") : parts.join(", ");
}

}  // namespace

class MutterRoutesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::shared_ptr<MutterSession> session;
    std::shared_ptr<MutterSession> reader;
    std::unique_ptr<MutterClipboard> clipboard;

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("SUSSO_MUTTER_ROOT")) QSKIP("Runs inside scripts/with-mutter.");
        QVERIFY(MutterSession::versionOn(QDBusConnection::sessionBus()) >= MutterSession::interfaceVersion);
        qputenv("SUSSO_TARGET_QPA", "wayland");
    }

    void init() {
        session = std::make_shared<MutterSession>();
        reader = std::make_shared<MutterSession>();
        clipboard = std::make_unique<MutterClipboard>(session, reader);
        const auto started = session->start();
        QVERIFY2(started, started ? "" : qPrintable(started.error().message));
    }

    void cleanup() {
        clipboard.reset();
        reader.reset();
        session.reset();
    }

    // The user's clipboard (text, HTML and an image, owned by an application) is saved, our
    // words offered and read back, pasted into the focused field, and every format put back.
    // The paste keys go by keysym on a Latin layout, and by key position where the layout in use
    // has no V (mutter's own layout here is US either way).
    void pastesAndPutsEveryFormatBack_data() {
        QTest::addColumn<QString>("layouts");
        QTest::newRow("by keysym") << QStringLiteral("us");
        QTest::newRow("by key position, a Russian layout in use") << QStringLiteral("ru us");
    }
    void pastesAndPutsEveryFormatBack() {
        QFETCH(QString, layouts);
        QList<XkbSource> sources;
        for (const QString& layout : layouts.split(u' ')) sources.append({layout, {}});
        TextTarget target(dir.path());
        QVERIFY(target.start());
        const int before = QCoro::waitFor(clipboard->changeCount());
        const auto user = textTargetClipboard();
        // An application may set the clipboard only in answer to the user's input, once its
        // window has the keyboard.
        QVERIFY2(waitUntil([&] {
            return session->keys({{0xffe1, true}, {0xffe1, false}}) && target.command("own-clipboard") &&
                   waitUntil([&] { return holds(asMap(QCoro::waitFor(clipboard->snapshot()).formats), user); }, 500);
        }, 10'000), qPrintable(describe(asMap(QCoro::waitFor(clipboard->snapshot()).formats))));
        QVERIFY(QCoro::waitFor(clipboard->changeCount()) > before);

        const platform::ClipboardContents saved = QCoro::waitFor(clipboard->snapshot());
        const QString words = QStringLiteral("Words from Susso ✓ 日本語");
        QCoro::waitFor(clipboard->setString(words));
        // Read back through the compositor: our own session serves it while this thread waits.
        QCOMPARE(QCoro::waitFor(clipboard->string()), std::optional<QString>(words));
        const int afterOurs = QCoro::waitFor(clipboard->changeCount());
        QCOMPARE(clipboardAsOthersSeeIt().value("text/plain;charset=utf-8"), words.toUtf8());

        MutterInput(session, [&] { return sources; }).pressPaste(platform::SyntheticInput::Chord::control);
        QVERIFY2(waitUntil([&] { return target.text() == words; }, 5'000), qPrintable(target.text()));
        // Reading our offer (the paste) is no change of owner.
        QCOMPARE(QCoro::waitFor(clipboard->changeCount()), afterOurs);

        QCoro::waitFor(clipboard->restore(saved));
        const auto restored = clipboardAsOthersSeeIt();
        QVERIFY2(holds(restored, user), qPrintable(describe(restored)));
        QCOMPARE(QCoro::waitFor(clipboard->snapshot()), saved);
    }

    // Restoring an empty clipboard leaves nobody owning it, and GNOME's clipboard manager with
    // no copy of our words to bring back.
    void anEmptyClipboardIsEmptyAgain() {
        QCoro::waitFor(clipboard->clear());
        QVERIFY(QCoro::waitFor(clipboard->snapshot()).isEmpty());
        const platform::ClipboardContents saved = QCoro::waitFor(clipboard->snapshot());
        QCoro::waitFor(clipboard->setString(QStringLiteral("private words")));
        QCOMPARE(QCoro::waitFor(clipboard->string()), std::optional<QString>("private words"));
        QCoro::waitFor(clipboard->restore(saved));
        QTest::qWait(300);
        QVERIFY(clipboardAsOthersSeeIt().isEmpty());
        QCOMPARE(QCoro::waitFor(clipboard->string()), std::nullopt);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const auto target = runTextTargetIfAsked()) return *target;
    MutterRoutesTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_mutter_routes.moc"
