// The engine picker as a window shows it: its rows over stand-in engines, what a click or a
// key does on a row and on its buttons, and the row that cannot be picked without its key.
#include "support/ui/FakeEngineSources.h"
#include "ui/picker/EnginePickerModel.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

using Kind = TranscriptionEngineKind;

namespace {

// Filled by the message handler, emptied by init() and checked by cleanup(), so a QML warning
// fails the test that caused it.
QStringList qmlWarnings;

// Keeps warnings and worse that name a file under qrc:/, where the app's own QML lives. It takes
// the place of Qt's handler, so it has to print each message itself or the log would stay empty.
void recordQmlWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QLatin1String("qrc:/"))) qmlWarnings << message;
    fprintf(stderr, "%s\n", qPrintable(message));
}

// The model is a required property, so the component cannot be created without it; open() hands it
// over before loading. The picker takes its width from the root.
const char* const host =
    "import QtQuick\n"
    "import Susso.EnginePicker\n"
    "Item {\n"
    "    id: root\n"
    "    required property var model\n"
    "    width: 480; height: 420\n"
    "    EnginePicker { objectName: \"picker\"; width: root.width; picker: root.model }\n"
    "}\n";

EngineFacts withKey(bool set) {
    EngineFacts facts;
    facts.keySet = set;
    return facts;
}

// No progress means no download is running; a value from 0 to 1 is the share that has arrived.
EngineFacts model(bool installed, std::optional<double> progress = std::nullopt) {
    EngineFacts facts;
    facts.installed = installed;
    facts.progress = progress;
    return facts;
}

// Searches the visual tree: the rows a Repeater makes are not QObject children of the view.
QQuickItem* findItem(QQuickItem* root, const QString& name) {
    // A null root is allowed, so inRow() can pass on a row that was not found and get null back.
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    // Goes depth first and stops at the first match. Names such as "deleteButton" occur in several
    // rows, which is why inRow() starts from one row and not from the root.
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

QPoint centreOf(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

}  // namespace

class EnginePickerTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Owned by the test and deleted in cleanup(); picker goes with it, as its child.
    FakeEngineSources* sources = nullptr;
    EnginePickerModel* picker = nullptr;
    std::unique_ptr<QQuickView> view;

    // Shows the picker over fresh stand-in engines; answers whether the view came up cleanly.
    [[nodiscard]] bool open(bool showsDelete, Kind selection = Kind::whisperLocal) {
        // Nothing here deletes an earlier set, so a test may call open() only once.
        sources = new FakeEngineSources(EngineKind::allCases(), Kind::whisperLocal);
        sources->set(Kind::systemSpeech, model(true));
        sources->set(Kind::whisperLarge, model(false));
        sources->set(Kind::whisperLocal, model(false));
        // sources is passed twice: as the engines to show, and last as the parent that owns the
        // picker.
        picker = new EnginePickerModel(*sources, showsDelete, selection, sources);
        QFile file(dir.filePath("Host.qml"));
        // QVERIFY returns without a value and so cannot be used in a function that returns bool;
        // failures come back as false for the caller's QVERIFY.
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(host);
        file.close();
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath("qrc:/qt/qml");
        // Has to come before setSource(), which creates the root and needs the required property
        // by then.
        view->setInitialProperties({{"model", QVariant::fromValue<QObject*>(picker)}});
        view->setSource(QUrl::fromLocalFile(file.fileName()));
        for (const QQmlError& error : view->errors()) qWarning() << error.toString();
        if (!view->errors().isEmpty() || !view->rootObject()) return false;
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }

    // Row names are built from the engine's identifier: Kind::whisperLocal gives
    // "engineRow-whisper-local".
    QQuickItem* row(Kind kind) {
        return findItem(view->rootObject(), "engineRow-" + EngineKind::identifier(kind));
    }
    QQuickItem* inRow(Kind kind, const char* name) {
        QQuickItem* r = row(kind);
        return findItem(r, QString::fromLatin1(name));
    }
    void click(QQuickItem* item) { QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(item)); }

private slots:
    void initTestCase() { qInstallMessageHandler(recordQmlWarnings); }
    void init() { qmlWarnings.clear(); }
    void cleanup() {
        // The view goes first, because its bindings read the picker, which is deleted along with
        // sources.
        view.reset();
        delete sources;
        sources = nullptr;
        // Checked last, so warnings raised while the view is taken down count too.
        QVERIFY2(qmlWarnings.isEmpty(), qPrintable(qmlWarnings.join('\n')));
    }

    void oneRowPerEngineOneBadgeAndTheFooter() {
        QVERIFY(open(true));
        int rows = 0, badges = 0;
        for (Kind kind : EngineKind::allCases()) {
            QQuickItem* r = row(kind);
            QVERIFY2(r, qPrintable(EngineKind::identifier(kind)));
            ++rows;
            QQuickItem* badge = findItem(r, "recommendedBadge");
            QVERIFY(badge);
            // Each row has a badge item; what sets the recommended row apart is that its badge is
            // visible.
            if (badge->isVisible()) ++badges;
            QCOMPARE(badge->isVisible(), kind == Kind::whisperLocal);
        }
        // The loop follows allCases() by itself, but this number does not: a new engine means
        // changing it here.
        QCOMPARE(rows, 6);
        QCOMPARE(badges, 1);
        // The badge stays on the recommended row when another is picked.
        picker->setSelectedKind(Kind::systemSpeech);
        QVERIFY(inRow(Kind::whisperLocal, "recommendedBadge")->isVisible());
        QCOMPARE(findItem(view->rootObject(), "footer")->property("text").toString(),
                 QStringLiteral("This computer: Test CPU \u00B7 16 GB"));
    }

    void aRowWithoutItsKeyIsDimmedAndCannotBePicked() {
        QVERIFY(open(true));
        sources->set(Kind::scribe, withKey(false));
        // Read straight after set(), with no waiting, so a change in the facts has to reach the
        // row at once.
        QCOMPARE(row(Kind::scribe)->opacity(), 0.45);
        click(row(Kind::scribe));
        QCOMPARE(picker->selectedKind(), Kind::whisperLocal);

        // Saving the key brings the row back; then a click picks it.
        sources->set(Kind::scribe, withKey(true));
        QCOMPARE(row(Kind::scribe)->opacity(), 1.0);
        click(row(Kind::scribe));
        QCOMPARE(picker->selectedKind(), Kind::scribe);
        QVERIFY(row(Kind::scribe)->property("selected").toBool());

        // Removing the key later leaves it shown as picked, dimmed.
        sources->set(Kind::scribe, withKey(false));
        QCOMPARE(picker->selectedKind(), Kind::scribe);
        QVERIFY(row(Kind::scribe)->property("selected").toBool());
        QCOMPARE(row(Kind::scribe)->opacity(), 0.45);
    }

    void statusButtonsDoTheirOwnJobAndLeaveTheSelection() {
        // Starts on another engine than the one whose buttons are clicked: if a click fell through
        // to the row, the selection would change and show it.
        QVERIFY(open(true, Kind::systemSpeech));
        QQuickItem* download = inRow(Kind::whisperLocal, "downloadButton");
        QVERIFY(download && download->isVisible());
        QCOMPARE(download->property("text").toString(), QStringLiteral("Download \u00B7 488 MB"));
        click(download);
        // Compares the whole list, so a second install from the same click would fail as well.
        QCOMPARE(sources->calls, QStringList{"install whisper-local"});
        QCOMPARE(picker->selectedKind(), Kind::systemSpeech);

        sources->set(Kind::whisperLocal, model(false, 0.4237));
        // The pointer from before is used again: the row hides its button when the facts change
        // and must not be rebuilt.
        QVERIFY(!download->isVisible());
        // The share is shown in whole percent: 0.4237 becomes 42%.
        QCOMPARE(inRow(Kind::whisperLocal, "percent")->property("text").toString(), QStringLiteral("42%"));
        click(inRow(Kind::whisperLocal, "cancelButton"));
        QCOMPARE(sources->calls.last(), QStringLiteral("cancel whisper-local"));

        sources->set(Kind::whisperLocal, model(true));
        QQuickItem* remove = inRow(Kind::whisperLocal, "deleteButton");
        QVERIFY(remove && remove->isVisible());
        click(remove);
        QCOMPARE(sources->calls.last(), QStringLiteral("delete whisper-local"));
        QCOMPARE(picker->selectedKind(), Kind::systemSpeech);
        // System speech's files are never offered for deleting.
        QVERIFY(!inRow(Kind::systemSpeech, "deleteButton")->isVisible());
    }

    void firstRunNeverOffersDelete() {
        QVERIFY(open(false));
        sources->set(Kind::whisperLocal, model(true));
        sources->set(Kind::whisperLarge, model(true));
        QVERIFY(!inRow(Kind::whisperLocal, "deleteButton")->isVisible());
        QVERIFY(!inRow(Kind::whisperLarge, "deleteButton")->isVisible());
        // Goes past the hidden button straight to the model, which has to refuse as well; no call
        // may reach the engines.
        picker->remove(QStringLiteral("whisper-local"));
        QCOMPARE(sources->calls, QStringList());
    }

    void theKeyboardReachesAndPicksRows() {
        QVERIFY(open(true, Kind::whisperLocal));
        // Gives the neighbouring row a key, so the test has one row that Space can pick and one
        // that it cannot.
        sources->set(Kind::scribe, withKey(true));
        view->requestActivate();
        // Keyboard focus exists only in an active window; without this wait the first Tab could be
        // lost.
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        // Tab walks through the rows and the buttons inside them; Space on a row picks it.
        QQuickItem* target = row(Kind::whisperCloud);
        QSet<QString> reached;
        // The limit of 12 keeps a broken tab order from looping for ever; the focus check further
        // down then fails.
        for (int i = 0; i < 12 && view->activeFocusItem() != target; ++i) {
            QTest::keyClick(view.get(), Qt::Key_Tab);
            if (QQuickItem* item = view->activeFocusItem()) reached << item->objectName();
        }
        QVERIFY2(reached.contains("engineRow-apple-speech"), qPrintable(QStringList(reached.values()).join(',')));
        QVERIFY(reached.contains("downloadButton"));
        QCOMPARE(view->activeFocusItem(), target);
        QTest::keyClick(view.get(), Qt::Key_Space);
        // No OpenAI key: Space does nothing there. On Scribe, which has its key, it picks.
        QCOMPARE(picker->selectedKind(), Kind::whisperLocal);
        // One step back must land on Scribe, so a row that cannot be picked still takes part in
        // the tab order.
        QTest::keyClick(view.get(), Qt::Key_Backtab);
        QCOMPARE(view->activeFocusItem(), row(Kind::scribe));
        QTest::keyClick(view.get(), Qt::Key_Space);
        QCOMPARE(picker->selectedKind(), Kind::scribe);
    }
};

// The picker is shown in a real window, so this makes a GUI application and not just a core one.
QTEST_MAIN(EnginePickerTest)
#include "test_engine_picker.moc"
