// The history window's state: which entries a search keeps, what the rows and the detail say,
// and where the detail goes when entries are selected, hidden and deleted.
#include "history/HistoryStore.h"
#include "ui/history/HistoryTexts.h"
#include "ui/history/HistoryViewModel.h"
#include "support/TempHome.h"

#include <QTest>

namespace {

// Defaults describe an ordinary take: three seconds, from listening, by whisper-local. A test
// names just the fields it varies, and std::nullopt as engine makes an entry with no engine at
// all.
HistoryEntry entry(const QString& text, HistoryEntry::Source source = HistoryEntry::Source::listen,
                   double seconds = 3, std::optional<QString> engine = QStringLiteral("whisper-local")) {
    return HistoryEntry::make(text, seconds, 1, source, std::move(engine));
}

QStringList texts(const QList<HistoryEntry>& entries) {
    QStringList out;
    for (const HistoryEntry& e : entries) out << e.text;
    return out;
}

// Reads the rows through the list model's text role, as a view would, so the result has the shown
// wording: an entry with no text comes back as "(empty)", where texts() gives an empty string.
QStringList listed(HistoryViewModel& model) {
    QStringList out;
    HistoryListModel* list = model.entries();
    for (int row = 0; row < list->rowCount(); ++row)
        out << list->data(list->index(row), HistoryListModel::textRole).toString();
    return out;
}

}  // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name. The home is shared by the tests, so the one that writes a store takes its own
// subfolder.
class HistoryViewTest : public QObject {
    Q_OBJECT
    TempHome home;

private slots:
    void searchKeepsEntriesWhoseTextMatches_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("empty search keeps all, newest first")
            << "" << QStringList{"Buy MILK today", "call the dentist", "Milkshake recipe", ""};
        QTest::newRow("capitals find lower case") << "MILK" << QStringList{"Buy MILK today", "Milkshake recipe"};
        QTest::newRow("inside a word") << "entis" << QStringList{"call the dentist"};
        // The four entries in the store below carry whisper-local as their engine and still none
        // is kept, so the match looks at the text alone.
        QTest::newRow("not by engine name") << "Whisper" << QStringList{};
        QTest::newRow("not by source label") << "Dictated" << QStringList{};
        QTest::newRow("spaces are part of the search") << "the d" << QStringList{"call the dentist"};
    }
    void searchKeepsEntriesWhoseTextMatches() {
        QFETCH(QString, search);
        QFETCH(QStringList, kept);
        const QList<HistoryEntry> store{entry("Buy MILK today", HistoryEntry::Source::dictate),
                                        entry("call the dentist"), entry("Milkshake recipe"),
                                        entry("", HistoryEntry::Source::rewrite)};
        QCOMPARE(texts(HistoryTexts::filter(store, search)), kept);
    }

    void rowsAndDetailLinesDescribeTheEntry_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("rowDuration");
        QTest::addColumn<QString>("detail");
        // The two durations differ in form: the row splits 75 s into 1 min and 15 s, while the
        // detail line keeps the plain count of seconds.
        QTest::newRow("dictation past a minute") << int(HistoryEntry::Source::dictate) << 75.0 << "hello" << "whisper-local"
                                                 << "1m 15s" << "Dictated · 75s · 5 characters · Whisper small.en";
        QTest::newRow("rewrite of no length") << int(HistoryEntry::Source::rewrite) << 0.0 << "old text" << "whisper-cloud"
                                              << "0s" << "Before rewrite · 0s · 8 characters · OpenAI Whisper";
        // Rounding comes before the split. 59.6 becomes 60, then 1 min and 0 s; splitting first
        // would give 0 min and a remainder that rounds to 60.
        QTest::newRow("rounds to a whole minute") << int(HistoryEntry::Source::listen) << 59.6 << "a" << "apple-speech"
                                                  << "1m 0s" << "Listen · 60s · 1 characters · System speech";
        QTest::newRow("unknown engine left out") << int(HistoryEntry::Source::listen) << 4.4 << "hi" << "mystery"
                                                 << "4s" << "Listen · 4s · 2 characters";
        QTest::newRow("empty text counts nothing") << int(HistoryEntry::Source::listen) << 1.0 << "" << ""
                                                   << "1s" << "Listen · 1s · 0 characters";
        // Counts what is seen, not QChars. The e with its combining accent is one character and so
        // is the flag, made of two code points: c, a, f, é, space, flag make 6, where
        // QString::size() would give 10.
        QTest::newRow("characters as a reader counts them")
            << int(HistoryEntry::Source::listen) << 2.0 << QString::fromUtf8("cafe\u0301 🇫🇷") << "scribe"
            << "2s" << "Listen · 2s · 6 characters · ElevenLabs Scribe";
    }
    void rowsAndDetailLinesDescribeTheEntry() {
        QFETCH(int, source);
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QFETCH(QString, engine);
        QFETCH(QString, rowDuration);
        QFETCH(QString, detail);
        // The table holds a plain string, so an empty one stands for no engine. "mystery" goes in
        // as a real name and checks another case: a name without a label is left out of the line.
        const HistoryEntry e = entry(text, HistoryEntry::Source(source), seconds,
                                     engine.isEmpty() ? std::nullopt : std::optional(engine));
        QCOMPARE(HistoryTexts::rowDuration(e.durationSeconds), rowDuration);
        QCOMPARE(HistoryTexts::detailLine(e), detail);
    }

    void theDetailFollowsSelectionSearchAndDeletes() {
        HistoryStore store(home.path() + "/follows");
        const HistoryEntry oldest = entry("first words");
        const HistoryEntry middle = entry("second words");
        const HistoryEntry newest = entry("", HistoryEntry::Source::dictate);
        store.add(oldest);
        store.add(middle);
        store.add(newest);
        // Declared before the model because the lambda below holds a reference to it: locals are
        // destroyed in reverse order, so the list outlives the connection.
        QStringList copied;
        HistoryViewModel model(store);
        QObject::connect(&model, &HistoryViewModel::copyRequested, [&copied](const QString& text) { copied << text; });

        // Nothing picked yet: the newest shows, and an empty text reads "(empty)" in its row.
        QCOMPARE(model.detailId(), newest.id.toString(QUuid::WithoutBraces));
        QCOMPARE(listed(model), (QStringList{"(empty)", "second words", "first words"}));

        // A search that hides the selection leaves the detail where it was.
        model.setSelectedId(oldest.id.toString());
        model.setSearchText("SECOND");
        QCOMPARE(listed(model), QStringList{"second words"});
        QCOMPARE(model.detailText(), QString("first words"));

        // The row's menu: copy that row, delete that row; the selection stays, so the detail
        // goes blank when the selected row is the one deleted.
        model.copyEntry(middle.id.toString());
        QCOMPARE(copied, QStringList{"second words"});
        model.deleteEntry(oldest.id.toString());
        // The selected id now matches no entry. That differs from having no selection: with none,
        // the detail falls back to the newest entry, as it did at the start.
        QVERIFY(!model.hasDetail());
        QCOMPARE(model.emptyDescription(), QString("Pick one from the list."));
        QCOMPARE(listed(model), QStringList{"second words"});

        // The detail's Delete moves the detail to the newest entry left.
        model.setSearchText("");
        model.setSelectedId(middle.id.toString());
        model.deleteDetail();
        // Unlike deleteEntry, deleteDetail clears the selection, and the empty selection is what
        // lets the detail fall back to the newest entry.
        QCOMPARE(model.selectedId(), QString());
        QCOMPARE(model.detailId(), newest.id.toString(QUuid::WithoutBraces));
        model.copyDetail();
        // The newest entry has no text, yet a copy is still requested. Without the signal the last
        // item would still be "second words", so the comparison tells the two apart.
        QCOMPARE(copied.last(), QString());

        // Clear All empties the store and the detail says where transcripts are kept.
        model.clearAll();
        QVERIFY(store.entries().isEmpty());
        QVERIFY(!model.hasDetail());
        QCOMPARE(listed(model), QStringList{});
        QCOMPARE(model.emptyDescription(), QString("What Susso hears is kept here, on this computer only."));
    }
};

QTEST_GUILESS_MAIN(HistoryViewTest)
#include "test_history_view.moc"
