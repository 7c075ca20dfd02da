// The settings of a hold: what Escape does and the cues, written under their stored names
// (scripts and other tools set them too) and read back.
#include "core/Settings.h"
#include "support/TempHome.h"
#include "ui/settings/HoldSettings.h"

#include <QSignalSpy>
#include <QTest>

class HoldSettingsTest : public QObject {
    Q_OBJECT
    TempHome home;

private slots:
    void choicesAreStoredUnderTheirNames() {
        HoldSettings settings(true);
        QCOMPARE(settings.cancelKeyIndex(), 1);  // nothing stored: one Escape drops the take
        QVERIFY(!settings.sounds());  // off unless chosen: words said over a start cue are lost with it
        QCOMPARE(settings.soundVolume(), 40);
        for (const auto& [index, stored] : {std::pair{0, "off"}, std::pair{2, "escapeTwice"}, std::pair{1, "escape"}}) {
            settings.setCancelKeyIndex(index);
            QCOMPARE(Settings::stringValue("cancelKey"), QString::fromLatin1(stored));
        }
        settings.setSounds(true);
        settings.setSoundVolume(140);
        QCOMPARE(Settings::value("sounds").toBool(), true);
        QCOMPARE(Settings::intValue("soundVolume", -1), 100);

        // Set from outside, read when the window opens again.
        Settings::setValue("cancelKey", "escapeTwice");
        Settings::setValue("sounds", false);
        Settings::setValue("soundVolume", 15);
        QSignalSpy changed(&settings, &HoldSettings::changed);
        settings.reload();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(settings.cancelKeyIndex(), 2);
        QVERIFY(!settings.sounds());
        QCOMPARE(settings.soundVolume(), 15);
        Settings::setValue("cancelKey", "something else");
        settings.reload();
        QCOMPARE(settings.cancelKeyIndex(), 1);
    }

    // Where Escape cannot be caught the choice says what stands in for it, unless it is off.
    void saysWhatToDoWhereEscapeCannotBeCaught() {
        Settings::setValue("cancelKey", "escape");
        QCOMPARE(HoldSettings(true).cancelNote(), QString());
        HoldSettings wayland(false);
        QVERIFY(wayland.cancelNote().contains("susso cancel"));
        wayland.setCancelKeyIndex(0);
        QCOMPARE(wayland.cancelNote(), QString());
    }
};

QTEST_GUILESS_MAIN(HoldSettingsTest)
#include "test_hold_settings.moc"
