// The history file's JSON: what decodes, what makes the whole file unreadable, and the exact
// form it is written in.
#include "history/HistoryEntry.h"

#include <QTest>

#include <string>

namespace {

// JSON written with ' for " (and ` for an escaped quote inside a string), to keep it readable here.
QByteArray json(const char* text) {
    // Each ' and ` is replaced, so the sample texts can't contain either character themselves.
    return QByteArray(text).replace('\'', '"').replace('`', "\\\"");
}

}  // namespace

// Sets two readers side by side: decode() refuses a whole file for one bad entry, while
// decodeSalvaging() leaves that entry out and counts it; the salvage table is run through both.
// The writing test goes from entries to bytes and back, so a change to the stored form has to be
// made in encode() and decode() together.
class HistoryJsonTest : public QObject {
    Q_OBJECT
private slots:
    void decodes_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("count");
        const QByteArray full = json("[{'id':'6F9619FF-8B86-D011-B42D-00CF4FC964FF','createdAt':'2026-12-01T09:00:00Z','text':'hi','durationSeconds':2.5,'chunkCount':3,'source':'dictate','engine':'scribe'}]");
        QTest::newRow("every key") << full << true << 1;
        QTest::newRow("empty list") << QByteArray("[]") << true << 0;
        // A lower-case id and an empty text are both accepted; the defaults for the missing keys
        // are checked in decodes().
        QTest::newRow("optional keys absent")
            << json("[{'id':'6f9619ff-8b86-d011-b42d-00cf4fc964ff','createdAt':'2026-12-01T09:00:00Z','text':''}]") << true << 1;
        QTest::newRow("unknown source")
            << json("[{'id':'6F9619FF-8B86-D011-B42D-00CF4FC964FF','createdAt':'2026-12-01T09:00:00Z','text':'x','source':'dream'}]") << false << 0;
        QTest::newRow("no id") << json("[{'createdAt':'2026-12-01T09:00:00Z','text':'x'}]") << false << 0;
        QTest::newRow("bad date") << json("[{'id':'6F9619FF-8B86-D011-B42D-00CF4FC964FF','createdAt':'yesterday','text':'x'}]") << false << 0;
        // A count with a fraction is refused, not rounded to 1 or 2.
        QTest::newRow("fractional chunk count")
            << json("[{'id':'6F9619FF-8B86-D011-B42D-00CF4FC964FF','createdAt':'2026-12-01T09:00:00Z','text':'x','chunkCount':1.5}]") << false << 0;
        QTest::newRow("not JSON") << QByteArray("[{\"id\":") << false << 0;
        QTest::newRow("an object, not a list") << QByteArray("{}") << false << 0;
    }
    void decodes() {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(int, count);
        const auto decoded = HistoryJson::decode(json);
        QCOMPARE(decoded.has_value(), ok);
        if (!ok) {
            QVERIFY(decoded.error().message.startsWith("The history file can't be read: "));
            // An error holds no list, so the test must stop before decoded is dereferenced below.
            return;
        }
        QCOMPARE(decoded->size(), count);
        // currentDataTag() is a plain C string; wrapping the other side in QByteArray compares the
        // text and not the pointers.
        if (QTest::currentDataTag() == QByteArray("optional keys absent")) {
            const HistoryEntry& e = decoded->first();
            QCOMPARE(e.durationSeconds, 0.0);
            QCOMPARE(e.chunkCount, 1);
            QCOMPARE(e.source, HistoryEntry::Source::listen);
            QCOMPARE(e.engine, std::nullopt);
        }
    }

    // Salvaging keeps the readable entries in order and counts the rest; only a file that is not
    // a JSON list at all gives nothing.
    void salvagesTheReadableEntries_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("unreadable");
        // These fragments are still in ' marks; json() turns them into real JSON once the whole
        // list is joined.
        const char* good1 = "{'id':'6F9619FF-8B86-D011-B42D-00CF4FC964FF','createdAt':'2026-12-01T09:00:00Z','text':'one'}";
        const char* good2 = "{'id':'7F9619FF-8B86-D011-B42D-00CF4FC964FF','createdAt':'2026-12-01T09:00:00Z','text':'two'}";
        // c_str() points into a temporary string, which lasts until the end of this statement;
        // json() has copied the text by then.
        QTest::newRow("all good") << json((std::string("[") + good1 + "," + good2 + "]").c_str()) << true
                                  << QStringList{"one", "two"} << 0;
        QTest::newRow("a wrong type between good ones")
            << json((std::string("[") + good1 + ",{'id':'8F9619FF-8B86-D011-B42D-00CF4FC964FF','createdAt':'2026-12-01T09:00:00Z','text':7}," + good2 + "]").c_str())
            << true << QStringList{"one", "two"} << 1;
        // Of the four items, 1, 'x' and null aren't objects, so three are counted and only the
        // last is kept.
        QTest::newRow("not objects") << json((std::string("[1,'x',null,") + good2 + "]").c_str()) << true << QStringList{"two"} << 3;
        QTest::newRow("not JSON") << QByteArray("[{") << false << QStringList{} << 0;
        QTest::newRow("not a list") << json("{'text':'one'}") << false << QStringList{} << 0;
    }
    void salvagesTheReadableEntries() {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(QStringList, texts);
        QFETCH(int, unreadable);
        const auto salvage = HistoryJson::decodeSalvaging(json);
        QCOMPARE(salvage.has_value(), ok);
        if (!ok) return;
        QStringList got;
        for (const HistoryEntry& e : salvage->entries) got << e.text;
        QCOMPARE(got, texts);
        QCOMPARE(salvage->unreadable, unreadable);
        // firstProblem is filled exactly when at least one entry was left out.
        QCOMPARE(salvage->firstProblem.isEmpty(), unreadable == 0);
        // The strict reader refuses what salvaging had to leave out.
        QCOMPARE(HistoryJson::decode(json).has_value(), unreadable == 0);
    }

    // Written with sorted keys, compact, the date in UTC with whole seconds, and no "engine"
    // key when there is none; reading it back gives equal entries.
    void writesTheStoredFormAndReadsItBack() {
        HistoryEntry with{QUuid("{6f9619ff-8b86-d011-b42d-00cf4fc964ff}"), QDateTime(QDate(2026, 12, 1), QTime(9, 0, 5), Qt::UTC),
                          "Hello \"world\"\n", 12.5, 2, HistoryEntry::Source::rewrite, QStringLiteral("whisper-local")};
        HistoryEntry without = with;
        without.engine.reset();
        without.source = HistoryEntry::Source::listen;
        const QByteArray written = HistoryJson::encode(QList<HistoryEntry>{with, without});
        // The cut at the first closing brace keeps the opening bracket and the first entry, which
        // works because no text in that entry holds a brace. The id went in as lower case and is
        // written in capitals.
        QCOMPARE(written.left(written.indexOf('}') + 1),
                 json("[{'chunkCount':2,'createdAt':'2026-12-01T09:00:05Z','durationSeconds':12.5,'engine':'whisper-local','id':'6F9619FF-8B86-D011-B42D-00CF4FC964FF','source':'rewrite','text':'Hello `world`\\n'}"));
        // What remains is the second entry, where the key must be missing altogether, not written
        // as null or empty.
        QVERIFY(!written.mid(written.indexOf('}') + 1).contains("engine"));
        QCOMPARE(HistoryJson::encode(QList<HistoryEntry>{}), QByteArray("[]"));
        const auto back = HistoryJson::decode(written);
        QVERIFY(back.has_value());
        // The extra brackets keep the macro from splitting its argument at the comma. Equality
        // holds because the time has no milliseconds, which the stored form would lose.
        QCOMPARE(*back, (QList<HistoryEntry>{with, without}));
    }
};

QTEST_GUILESS_MAIN(HistoryJsonTest)
#include "test_history_json.moc"
