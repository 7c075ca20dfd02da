// The services' replies read without the network: the model hub's Content-Range, which decides
// where a resumed download's bytes go.
#include "engines/ServiceReplies.h"

#include <QtTest>

using Range = std::optional<std::pair<qint64, qint64>>;
Q_DECLARE_METATYPE(Range)

class ServiceRepliesTest : public QObject {
    Q_OBJECT
private slots:
    void contentRange_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<Range>("range");
        QTest::newRow("a part and the whole size") << QByteArray("bytes 100-199/1000") << Range{{100, 1000}};
        QTest::newRow("the whole size unknown") << QByteArray("bytes 0-0/*") << Range{{0, -1}};
        QTest::newRow("the last byte of the file") << QByteArray(" bytes 999-999/1000 ") << Range{{999, 1000}};
        QTest::newRow("not bytes") << QByteArray("items 0-1/2") << Range{};
        QTest::newRow("a number too large") << QByteArray("bytes 0-1/99999999999999999999") << Range{};
        // A range that names no part of the file is no answer to a resumed download.
        QTest::newRow("ends before it starts") << QByteArray("bytes 500-199/1000") << Range{};
        QTest::newRow("ends past the file's end") << QByteArray("bytes 100-1000/1000") << Range{};
        QTest::newRow("starts past the file's end") << QByteArray("bytes 500-600/100") << Range{};
    }
    void contentRange() {
        QFETCH(QByteArray, header);
        QFETCH(Range, range);
        QCOMPARE(ServiceReplies::contentRange(header), range);
    }
};

QTEST_APPLESS_MAIN(ServiceRepliesTest)
#include "test_service_replies.moc"
