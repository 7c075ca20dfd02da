// Settings ▸ Applications over a settings file: what each edit stores, and that rules which
// could not be read are neither used nor dropped until the user changes the rules.
#include "core/Settings.h"
#include "dictation/AppRules.h"
#include "ui/settings/AppRulesSettings.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>

namespace {
const QString key = QString::fromLatin1(AppRules::settingsKey);
QList<AppRule> stored() { return AppRules::parse(Settings::stringValue(key)).rules; }
}  // namespace

class AppRulesSettingsTest : public QObject {
    Q_OBJECT
    TempHome home;

private slots:
    void init() { Settings::remove(key); }

    void editsAreStored() {
        AppRulesSettings apps(true);
        QCOMPARE(apps.rules().size(), AppRules::defaults().size());
        QVERIFY(apps.note().isEmpty());
        QSignalSpy rows(&apps, &AppRulesSettings::rulesChanged);
        apps.addRule();
        QCOMPARE(rows.size(), 1);
        // A rule without a program waits in the window and is not stored.
        apps.setEnter(2, true);
        QCOMPARE(stored(), AppRules::defaults());
        apps.setApps(2, QStringLiteral(" Slack,element  discord,,"));
        apps.setInsert(2, 2);
        apps.setTrailingSpace(2, true);
        apps.setFormatting(2, 2);
        QCOMPARE(rows.size(), 1);  // a rule being edited announces nothing (its field keeps the focus)
        const AppRule chat{{"slack", "element", "discord"}, AppRule::Insert::shiftInsert, true, true, false};
        QCOMPARE(stored(), AppRules::defaults() << chat);
        const QVariantMap shown = apps.rules().at(2).toMap();
        QCOMPARE(shown.value("apps").toString(), QStringLiteral("slack, element, discord"));
        QCOMPARE(shown.value("insert").toInt(), 2);
        QCOMPARE(shown.value("formatting").toInt(), 2);

        // Removing every rule stores none: the terminals are not brought back behind the user.
        apps.removeRule(0);
        apps.removeRule(0);
        apps.removeRule(0);
        QCOMPARE(stored(), QList<AppRule>{});
        QCOMPARE(Settings::stringValue(key), QStringLiteral("[]"));
        apps.restoreDefaults();
        QVERIFY(!Settings::contains(key));
        QCOMPARE(apps.rules().size(), AppRules::defaults().size());
    }

    void unreadableRulesStayStoredUntilTheUserChangesTheRules_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("shown");
        QTest::newRow("one rule of two unreadable") << R"([{"apps": ["slack"], "enter": true}, {"apps": ["x"], "insert": "paste-twice"}])" << 1;
        QTest::newRow("not a list") << R"({"apps": ["slack"]})" << int(AppRules::defaults().size());
    }
    void unreadableRulesStayStoredUntilTheUserChangesTheRules() {
        QFETCH(QString, json);
        Settings::setValue(key, json);
        AppRulesSettings apps(true);
        QTEST(int(apps.rules().size()), "shown");
        QVERIFY(apps.noteWarns());
        QVERIFY(apps.note().contains(QStringLiteral("could not be read")));
        apps.reload();
        QCOMPARE(Settings::stringValue(key), json);
        QSignalSpy note(&apps, &AppRulesSettings::noteChanged);
        apps.setTrailingSpace(0, true);
        QCOMPARE(note.size(), 1);
        QVERIFY(!apps.noteWarns());
        QCOMPARE(AppRules::parse(Settings::stringValue(key)).unreadable, 0);
        QVERIFY(stored().first().trailingSpace);
    }

    // Where the desktop never says which program is in front, the section says the rules are not used.
    void saysWhenNoRuleCanApply() {
        AppRulesSettings apps(false);
        QVERIFY(!apps.rulesApply());
        QVERIFY(apps.noteWarns());
        QVERIFY(apps.note().contains(QStringLiteral("rules are not used here")));
    }
};

QTEST_GUILESS_MAIN(AppRulesSettingsTest)
#include "test_app_rules_settings.moc"
