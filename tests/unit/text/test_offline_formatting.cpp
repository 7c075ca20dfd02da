// Spoken punctuation and line breaks: sentences as an engine writes them in, text out.
#include "text/OfflineFormatting.h"

#include <QTest>

using OfflineFormatting::Mode;
// Lets Mode travel through QVariant, which addColumn and QFETCH need for the test table. The macro
// has to stand outside any namespace or class.
Q_DECLARE_METATYPE(Mode)

class OfflineFormattingTest : public QObject {
    Q_OBJECT
private slots:
    // In full mode the input is bare lower-case words, and capitals, marks and the final stop are
    // all added. The lineBreaksOnly rows start from text the engine has already punctuated.
    void apply_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("expected");
        const Mode full = Mode::full, breaks = Mode::lineBreaksOnly;
        QTest::newRow("two sentences on two lines")
            << full << "hello comma Susso full stop new line see you soon" << "Hello, Susso.\nSee you soon.";
        QTest::newRow("period, question and exclamation marks")
            << full << "it works period does it question mark yes exclamation mark"
            << "It works. Does it? Yes!";
        QTest::newRow("exclamation point") << full << "wow exclamation point" << "Wow!";
        QTest::newRow("colon and a new paragraph")
            << full << "dear anna colon new paragraph thanks" << "Dear anna:\n\nThanks.";
        // An opening quote joins the word after it and a closing quote the word before it, so the
        // spaces end up outside the pair.
        QTest::newRow("quotes") << full << "she said open quote go close quote and left"
                                << "She said \"go\" and left.";
        QTest::newRow("a quote at the end gets its stop after it")
            << full << "she said open quote go close quote" << "She said \"go\".";
        QTest::newRow("I, I'm and I'll") << full << "i think i'm sure i'll go" << "I think I'm sure I'll go.";
        QTest::newRow("commands in any case") << full << "yes COMMA no Full Stop" << "Yes, no.";
        // The mark is kept even with no word before it, and the first real word still gets its
        // capital.
        QTest::newRow("a mark said first has nothing to hang on") << full << "comma hello" << ", Hello.";
        QTest::newRow("a take ending in a mark gets no second one") << full << "done question mark" << "Done?";
        // The closing stop goes before the trailing break, not after it, where it would stand
        // alone on a new line.
        QTest::newRow("a take ending in a line break: the stop before it")
            << full << "first line new line" << "First line.\n";
        // Commands match whole words only: "newline" is not "new line", and "periodic" and
        // "commas" merely begin like one.
        QTest::newRow("words that only start like a command")
            << full << "the newline periodic commas" << "The newline periodic commas.";
        QTest::newRow("nothing said") << full << "" << "";
        QTest::newRow("only a command") << full << "new line" << "\n";
        QTest::newRow("extra spaces") << full << "  hello   comma  you " << "Hello, you.";
        // The commas around "new line" go, and so does the stop after "New paragraph", since they
        // belonged to the command. The stop after "see you" ends a real sentence and stays. The
        // word after a break gets a capital.
        QTest::newRow("line breaks only: the engine's comma goes, its stop stays")
            << breaks << "Hello, new line, see you. New paragraph. Bye." << "Hello\nSee you.\n\nBye.";
        // Spoken marks are ordinary words in this mode, and no capital or final stop is added
        // either.
        QTest::newRow("line breaks only: the other words stay as written")
            << breaks << "it's a period of time, comma included" << "it's a period of time, comma included";
        QTest::newRow("line breaks only: not inside words")
            << breaks << "renew lines, new lineage" << "renew lines, new lineage";
    }
    void apply() {
        QFETCH(Mode, mode);
        QFETCH(QString, heard);
        QFETCH(QString, expected);
        QCOMPARE(OfflineFormatting::apply(heard, mode), expected);
    }

    void wordsStillBeingSpoken() {
        // The middle of a take: no capital where it may go on a sentence, no stop at its end.
        QCOMPARE(OfflineFormatting::apply("and then comma i went", Mode::full, {.startsSentence = false, .endsTake = false}),
                 QStringLiteral("and then, I went"));
        // A stop inside the piece still capitalises the next word. Only the closing stop is held
        // back, because the take goes on.
        QCOMPARE(OfflineFormatting::apply("so period then", Mode::full, {.startsSentence = true, .endsTake = false}),
                 QStringLiteral("So. Then"));
    }
};

QTEST_APPLESS_MAIN(OfflineFormattingTest)
#include "test_offline_formatting.moc"
