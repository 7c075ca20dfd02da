// The "heard → write" table over engine answers, and how it is stored.
#include "text/Replacements.h"

#include <QTest>

using Entry = Replacements::Entry;

class ReplacementsTest : public QObject {
    Q_OBJECT
private slots:
    // Matching ignores case and respects word edges, while the output is written exactly as the
    // table has it.
    void apply_data() {
        QTest::addColumn<QList<Entry>>("table");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QList<Entry> basic{{"susso", "Susso"}, {"e mail", "email"}};
        QTest::newRow("a word, its case from the table") << basic << "ask susso now" << "ask Susso now";
        QTest::newRow("any case heard") << basic << "SUSSO and Susso" << "Susso and Susso";
        QTest::newRow("a phrase") << basic << "send an e mail" << "send an email";
        // A space in the heard phrase matches a run of spaces in the text.
        QTest::newRow("a phrase across several spaces") << basic << "send an e   mail" << "send an email";
        QTest::newRow("never inside a word") << basic << "sussolini and e mailbox" << "sussolini and e mailbox";
        QTest::newRow("punctuation on either side")
            << basic << "(susso), \"e mail\"? susso." << "(Susso), \"email\"? Susso.";
        QTest::newRow("at both ends of the text") << basic << "susso" << "Susso";
        // "new york" is listed before "new york times", so the length of the phrase decides and
        // not the order of rows. "new" alone applies only where neither longer phrase fits.
        QTest::newRow("the longest phrase first")
            << QList<Entry>{{"new york", "NYC"}, {"new york times", "NYT"}, {"new", "fresh"}}
            << "the new york times of new york is new" << "the NYT of NYC is fresh";
        // "ice cream" uses up the word "cream", so "cream cheese" no longer has a place to match
        // and "cheese" stays.
        QTest::newRow("overlapping phrases: the first place wins")
            << QList<Entry>{{"ice cream", "gelato"}, {"cream cheese", "quark"}} << "ice cream cheese"
            << "gelato cheese";
        // One pass over the original text: a gives "a b", b gives "c", c gives "a". Feeding output
        // back in would turn the new b into c and go on from there.
        QTest::newRow("never applied to its own output")
            << QList<Entry>{{"a", "a b"}, {"b", "c"}, {"c", "a"}} << "a b c" << "a b c a";
        QTest::newRow("an output that contains the heard phrase")
            << QList<Entry>{{"susso", "Susso Susso"}} << "susso" << "Susso Susso";
        QTest::newRow("non-Latin words, matched without case")
            << QList<Entry>{{"москва", "Москва"}, {"straße", "Straße"}} << "В МОСКВА и straße" << "В Москва и Straße";
        QTest::newRow("non-Latin: never inside a word")
            << QList<Entry>{{"кот", "Кот"}} << "котик кот" << "котик Кот";
        // The first 東京 is followed directly by another letter, so it counts as part of a longer
        // word. Only the one standing alone is replaced.
        QTest::newRow("words without spaces between them stay")
            << QList<Entry>{{"東京", "Tokyo"}} << "東京に行く 東京" << "東京に行く Tokyo";
        // One of the two surrounding spaces goes with the word, so no double space is left.
        QTest::newRow("an empty write leaves the phrase out")
            << QList<Entry>{{"um", ""}} << "so um we go" << "so we go";
        // At the start the space after the phrase goes, at the end the one before it, and before a
        // comma the comma closes up to the previous word: "yes, no".
        QTest::newRow("left out at the start, at the end and before a comma")
            << QList<Entry>{{"um", ""}} << "um yes um, no um" << "yes, no";
        // A heard phrase may consist of marks alone, so word edges can't depend on the phrase
        // having letters.
        QTest::newRow("a phrase with a mark of its own")
            << QList<Entry>{{"smiley face", ":)"}, {":(", "sad"}} << "hi smiley face :(" << "hi :) sad";
        QTest::newRow("no table, no change") << QList<Entry>{} << "susso" << "susso";
    }
    void apply() {
        QFETCH(QList<Entry>, table);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Replacements(table).apply(text), expected);
    }

    void storedTable() {
        const QList<Entry> table{{"susso", "Susso"}, {"e mail", "email"}, {"um", ""}};
        // The round trip includes a row with an empty write, which is valid and must survive; only
        // an empty heard phrase makes a row void.
        QCOMPARE(Replacements::parse(Replacements::serialise(table)), table);
        // Rows without a heard phrase are no rows; text that is not a table is an empty one.
        QCOMPARE(Replacements::parse(QStringLiteral("[{\"heard\":\"  \",\"write\":\"x\"},{\"write\":\"y\"},{\"heard\":\"a\",\"write\":\"b\"}]")),
                 (QList<Entry>{{"a", "b"}}));
        QVERIFY(Replacements::parse(QStringLiteral("not json")).isEmpty());
        // Valid JSON, but an object where a list of rows is expected, so it counts as no table.
        QVERIFY(Replacements::parse(QStringLiteral("{\"heard\":\"a\"}")).isEmpty());
        // The first row of a phrase counts.
        QCOMPARE(Replacements({{"Susso", "Susso"}, {"susso", "SUSSO"}}).apply("susso"), QStringLiteral("Susso"));
    }
};

QTEST_APPLESS_MAIN(ReplacementsTest)
#include "test_replacements.moc"
