// The rules of each program: which rule a window's class finds, and the stored JSON read back,
// written out, and read robustly when it is damaged or from elsewhere.
#include "dictation/AppRules.h"

#include <QTest>

// These tests drive AppRules from tables: each slot ending in _data fills rows, and the slot of
// the same name runs once per row, calls match or parse and compares the result with the row's
// columns. The remaining slots check the built-in defaults and send rules through serialise and
// back through parse. Expected values are built with the small helper below, so a whole rule is
// compared at once, not field by field. Registering the optional rule with Qt's meta-type system
// is what lets a table column hold "no rule" as a value.
Q_DECLARE_METATYPE(std::optional<AppRule>)

namespace {

// The default arguments are the values parse gives to fields the JSON leaves out, so
// rule({"kitty"}) is just what {"apps": "kitty"} must read as. Changing one here changes what
// those rows expect.
AppRule rule(QStringList apps, AppRule::Insert insert = AppRule::Insert::controlV, bool space = false, bool enter = false,
             std::optional<bool> formatting = std::nullopt) {
    return AppRule{std::move(apps), insert, space, enter, formatting};
}

}  // namespace

class AppRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Both rules name "slack", so the table can tell the first match from a later one.
    void matchesAClassToItsRule_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<std::optional<AppRule>>("expected");
        const AppRule chat = rule({"slack", "element"}, AppRule::Insert::controlV, true, true);
        const AppRule terminals = rule({"kitty", "slack"}, AppRule::Insert::controlShiftV);
        // The value is wrapped in std::optional because QTest requires the streamed type to be
        // exactly the column's type.
        QTest::newRow("a listed class") << "element" << std::optional(chat);
        QTest::newRow("any case, spaces around") << " Element " << std::optional(chat);
        QTest::newRow("the first rule naming it wins") << "slack" << std::optional(chat);
        QTest::newRow("a later rule") << "kitty" << std::optional(terminals);
        QTest::newRow("a class no rule names") << "firefox" << std::optional<AppRule>();
        QTest::newRow("a name inside another is no match") << "kit" << std::optional<AppRule>();
        QTest::newRow("an unknown class finds nothing") << "" << std::optional<AppRule>();
    }
    void matchesAClassToItsRule() {
        QFETCH(QString, windowClass);
        // These must stay the same two rules, in the same order, as in the data slot: swapped,
        // "slack" would find the terminal rule and its row would fail.
        const QList<AppRule> rules{rule({"slack", "element"}, AppRule::Insert::controlV, true, true),
                                   rule({"kitty", "slack"}, AppRule::Insert::controlShiftV)};
        QTEST(AppRules::match(rules, windowClass), "expected");
    }

    // The terminal rules the program comes with: Ctrl+Shift+V, and typing where a terminal has
    // no clipboard shortcut; other programs are not named.
    void theDefaultsAreTheTerminals() {
        const QList<AppRule> defaults = AppRules::defaults();
        QCOMPARE(AppRules::match(defaults, "gnome-terminal-server")->insert, AppRule::Insert::controlShiftV);
        // The mixed case is deliberate: a default is found whatever case the window reports its
        // class in.
        QCOMPARE(AppRules::match(defaults, "Alacritty")->insert, AppRule::Insert::controlShiftV);
        QCOMPARE(AppRules::match(defaults, "XTerm")->insert, AppRule::Insert::type);
        QVERIFY(!AppRules::match(defaults, "firefox"));
        // The last test asks that formatting is unset; a rule holding an explicit false would fail
        // it.
        for (const AppRule& each : defaults) QVERIFY(!each.trailingSpace && !each.enter && !each.formatting);
    }

    // Two kinds of damage are told apart: unreadable counts the entries dropped from a list that
    // could be read, while notAList says the text as a whole gave no list.
    void readsWhatIsStored_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QList<AppRule>>("rules");
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<bool>("notAList");
        const QList<AppRule> defaults = AppRules::defaults();
        QTest::newRow("nothing stored: the defaults") << "" << defaults << 0 << false;
        // An empty list is a choice to have no rules, so it must not bring the defaults back.
        QTest::newRow("an empty list: no rules") << "[]" << QList<AppRule>{} << 0 << false;
        // Names are trimmed and lower-cased on reading, and a formatting of false is kept as a
        // value of its own, distinct from unset.
        QTest::newRow("every field")
            << R"([{"apps": ["Slack", " element "], "insert": "shift-insert", "trailingSpace": true, "enter": true, "formatting": false}])"
            << QList<AppRule>{rule({"slack", "element"}, AppRule::Insert::shiftInsert, true, true, false)} << 0 << false;
        QTest::newRow("fields left out take their defaults; one app may stand alone; unknown fields are ignored")
            << R"([{"apps": "kitty", "colour": "red"}, {"apps": ["irc"], "insert": "type", "formatting": null}])"
            << QList<AppRule>{rule({"kitty"}), rule({"irc"}, AppRule::Insert::type)} << 0 << false;
        // Of the ten entries only the first and the last are kept, which leaves 8. One wrong field
        // drops its whole entry: ["d", 4] is not shortened to "d", and "yes" is not taken for
        // true.
        QTest::newRow("what reads whole is kept, the rest counted")
            << QString(R"([{"apps": ["a"]}, 3, {"apps": []}, {"apps": [" "]}, {"insert": "type"}, )"
                       R"({"apps": ["b"], "insert": "ctrl-alt-v"}, {"apps": ["c"], "enter": "yes"}, {"apps": ["d", 4]}, )"
                       R"({"apps": ["e"], "formatting": "on"}, {"apps": ["f"], "enter": true}])")
            << QList<AppRule>{rule({"a"}), rule({"f"}, AppRule::Insert::controlV, false, true)} << 8 << false;
        // The closing bracket is missing, so the one complete rule inside is not rescued either,
        // and nothing is counted as unreadable.
        QTest::newRow("damaged JSON: the defaults") << R"([{"apps": ["kitty"]})" << defaults << 0 << true;
        QTest::newRow("an object, not a list: the defaults") << R"({"apps": ["kitty"]})" << defaults << 0 << true;
        QTest::newRow("a name twice is kept once") << R"([{"apps": ["kitty", "Kitty"]}])" << QList<AppRule>{rule({"kitty"})}
                                                  << 0 << false;
    }
    void readsWhatIsStored() {
        QFETCH(QString, json);
        const AppRules::Parsed parsed = AppRules::parse(json);
        QTEST(parsed.rules, "rules");
        QTEST(parsed.unreadable, "unreadable");
        QTEST(parsed.notAList, "notAList");
    }

    // Written out and read back, every way in and every choice comes back as it was.
    void roundTrips() {
        // Four ways of inserting times three formatting states make 12 rules. The list's size is
        // read before each append, so it serves as the rule's index: 0 sets both space and enter,
        // 1 neither, 2 only space, 3 only enter. Sharing "other" shows that a name repeated across
        // rules survives; only repeats within one rule are dropped.
        QList<AppRule> rules;
        for (auto insert : {AppRule::Insert::controlV, AppRule::Insert::controlShiftV, AppRule::Insert::shiftInsert,
                            AppRule::Insert::type})
            for (std::optional<bool> formatting : {std::optional<bool>(), std::optional(true), std::optional(false)})
                rules << rule({QStringLiteral("app%1").arg(rules.size()), "other"}, insert, rules.size() % 2 == 0,
                              rules.size() % 3 == 0, formatting);
        const AppRules::Parsed back = AppRules::parse(AppRules::serialise(rules));
        QCOMPARE(back.rules, rules);
        QCOMPARE(back.unreadable, 0);
        // No rules at all stays no rules, not the defaults.
        QCOMPARE(AppRules::parse(AppRules::serialise({})).rules, QList<AppRule>{});
        // Pins the stored text itself: compact, keys in alphabetical order, every field written
        // even when false.
        QCOMPARE(AppRules::serialise({rule({"slack"}, AppRule::Insert::controlShiftV, true, false, true)}),
                 QStringLiteral(R"([{"apps":["slack"],"enter":false,"formatting":true,"insert":"ctrl-shift-v","trailingSpace":true}])"));
    }
};

QTEST_GUILESS_MAIN(AppRulesTest)
#include "test_app_rules.moc"
