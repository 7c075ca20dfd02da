// Following sway's focus: which window a window event focuses, and the events cut out of the
// stream swaymsg writes, whole or in pieces, on one line or many.
#include "platform/linux/SwayFocus.h"

#include <QJsonDocument>
#include <QTest>

class SwayFocusTest : public QObject {
    Q_OBJECT
private slots:
    void theFocusedClassComesFromFocusEventsOnly_data() {
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<QString>("focused");  // "-": not a focus change
        QTest::newRow("a Wayland window") << QByteArray(R"({"change":"focus","container":{"app_id":"Foot"}})") << "foot";
        QTest::newRow("an X11 window") << QByteArray(
            R"({"change":"focus","container":{"app_id":null,"window_properties":{"class":"XTerm"}}})") << "xterm";
        QTest::newRow("a title change") << QByteArray(R"({"change":"title","container":{"app_id":"foot"}})") << "-";
        QTest::newRow("a window that closes") << QByteArray(R"({"change":"close","container":{"app_id":"foot"}})") << "-";
    }
    void theFocusedClassComesFromFocusEventsOnly() {
        QFETCH(QByteArray, event);
        QFETCH(QString, focused);
        const std::optional<QString> found = SwayFocus::focusedBy(QJsonDocument::fromJson(event).object());
        QCOMPARE(found.value_or(QStringLiteral("-")), focused);
    }

    void eventsAreCutWholeFromTheStream() {
        // Pretty-printed, with braces inside a string, and the second event still arriving.
        QByteArray stream = "{\n  \"change\": \"focus\",\n  \"container\": {\"app_id\": \"a}{b\"}\n}\n"
                            "{\"change\":\"focus\",\"container\":{\"app_id\":\"fo";
        QList<QByteArray> objects = SwayFocus::takeObjects(stream);
        QCOMPARE(objects.size(), 1);
        QCOMPARE(SwayFocus::focusedBy(QJsonDocument::fromJson(objects[0]).object()), std::optional<QString>("a}{b"));

        stream += "ot\\\"\"}}\n";
        objects = SwayFocus::takeObjects(stream);
        QCOMPARE(objects.size(), 1);
        QCOMPARE(SwayFocus::focusedBy(QJsonDocument::fromJson(objects[0]).object()), std::optional<QString>("foot\""));
        QVERIFY(stream.trimmed().isEmpty());
    }
};

QTEST_APPLESS_MAIN(SwayFocusTest)
#include "test_sway_focus.moc"
