// Which key makes the V of Ctrl+V on the user's layouts (real XKB data), and the order of
// GNOME's input sources, the one in use first.
#include "platform/linux/GnomeInputSources.h"
#include "platform/linux/LetterKeys.h"

#include <QTest>

namespace {

// "us+dvorak" becomes {"us", "dvorak"} and "ru" becomes {"ru", ""}, as value(1) gives an empty
// string where there is no variant. parts[0] is there for each word, because empty words are
// skipped.
QList<XkbSource> parse(const QString& text) {
    QList<XkbSource> sources;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(u'+');
        sources.append({parts[0], parts.value(1)});
    }
    return sources;
}

// Splits at the first colon: "xkb:de+nodeadkeys" becomes {"xkb", "de+nodeadkeys"}, and "xkb:" has
// an empty second half. Each word needs its colon: without one indexOf gives -1, and both halves
// would be the whole word.
QList<GnomeInputSources::Entry> entries(const QString& text) {
    QList<GnomeInputSources::Entry> list;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype colon = word.indexOf(u':');
        list.append({word.left(colon), word.mid(colon + 1)});
    }
    return list;
}

}  // namespace

class LetterKeysTest : public QObject {
    Q_OBJECT

private slots:
    void theLettersKey_data() {
        QTest::addColumn<char>("letter");
        QTest::addColumn<QString>("layouts");  // the one in use first
        QTest::addColumn<bool>("byKeysym");
        QTest::addColumn<int>("code");
        // Evdev keycodes: V is 47 and C 46 where QWERTY puts them; Dvorak's V sits on the full stop (52).
        QTest::newRow("nothing known") << 'v' << "" << true << int('v');
        // Found by keysym, the code is the letter itself ('v' is 118), not a keycode, so it holds
        // wherever the layout puts its V.
        QTest::newRow("US") << 'v' << "us ru" << true << int('v');
        QTest::newRow("Dvorak keeps its own V") << 'v' << "us+dvorak" << true << int('v');
        QTest::newRow("German") << 'v' << "de+nodeadkeys" << true << int('v');
        // Russian has no Latin v, so the key is given by position, taken from the next layout that
        // has one: 47 from US here, 52 from Dvorak below.
        QTest::newRow("Russian in use, US next") << 'v' << "ru us" << false << 47;
        QTest::newRow("Russian in use, copy") << 'c' << "ru us" << false << 46;
        QTest::newRow("Russian in use, Dvorak next") << 'v' << "ru us+dvorak" << false << 52;
        // Neither layout has a Latin v to look up, so the QWERTY position stands in.
        QTest::newRow("Greek and Russian only") << 'v' << "gr ru" << false << 47;
        QTest::newRow("a layout XKB does not know") << 'v' << "nosuchlayout ru" << true << int('v');
    }
    void theLettersKey() {
        QFETCH(char, letter);
        QFETCH(QString, layouts);
        QFETCH(bool, byKeysym);
        QFETCH(int, code);
        const LetterKey key = LetterKeys::find(letter, parse(layouts));
        QCOMPARE(key.by == LetterKey::By::keysym, byKeysym);
        QCOMPARE(int(key.code), code);
    }

    void gnomeSourcesInUseFirst_data() {
        QTest::addColumn<QString>("recent");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("layouts");
        QTest::newRow("the recent one is in use") << "xkb:ru xkb:us" << "xkb:us xkb:ru" << "ru us";
        QTest::newRow("no recent list yet") << "" << "xkb:de+nodeadkeys xkb:ru" << "de+nodeadkeys ru";
        // The recent order leads and configured sources missing from it follow: us, then ru. One
        // no longer configured, like fr in the next row, is dropped.
        QTest::newRow("a source added since") << "xkb:us" << "xkb:us xkb:ru" << "us ru";
        QTest::newRow("a source removed since") << "xkb:fr xkb:us" << "xkb:us" << "us";
        // An input method in front gives an empty list, not the us behind it; further down, as in
        // the next row, it is just skipped. That row also shows that an empty configured list
        // filters nothing out.
        QTest::newRow("an input method in use") << "ibus:anthy xkb:us" << "xkb:us ibus:anthy" << "";
        QTest::newRow("an input method not in use") << "xkb:ru ibus:anthy xkb:us" << "" << "ru us";
        QTest::newRow("nothing set") << "" << "" << "";
        QTest::newRow("a source without a layout in use") << "xkb:+ xkb:us" << "" << "";
        QTest::newRow("a source without a layout further down") << "xkb:us xkb:+nodeadkeys xkb:" << "" << "us";
    }
    void gnomeSourcesInUseFirst() {
        QFETCH(QString, recent);
        QFETCH(QString, configured);
        QFETCH(QString, layouts);
        QCOMPARE(GnomeInputSources::inUseFirst(entries(recent), entries(configured)), parse(layouts));
    }
};

QTEST_MAIN(LetterKeysTest)
#include "test_letter_keys.moc"
