#include "platform/CueSounds.h"

#include <QTest>
#include <algorithm>
#include <cstdlib>

using platform::CueSounds::Cue;
namespace CueSounds = platform::CueSounds;

Q_DECLARE_METATYPE(Cue)

namespace {

// Upward zero crossings per second over [from, to): the pitch heard there.
double pitch(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    return crossings * double(CueSounds::sampleRate) / double(to - from);
}

int peak(const std::vector<std::int16_t>& s) {
    int most = 0;
    for (std::int16_t v : s) most = std::max(most, std::abs(int(v)));
    return most;
}

}  // namespace

class CueSoundsTest : public QObject {
    Q_OBJECT

private slots:
    // Each cue is short and soft, starts and ends without a click, scales with the volume, and
    // moves the way it means: up for a start, down for a stop, low for a cancel.
    void eachCueIsShortSoftAndMovesItsWay_data() {
        QTest::addColumn<Cue>("cue");
        QTest::addColumn<int>("direction");  // +1 rises, -1 falls
        QTest::addColumn<double>("highestHertz");
        QTest::newRow("start") << Cue::start << 1 << 1100.0;
        QTest::newRow("stop") << Cue::stop << -1 << 1100.0;
        QTest::newRow("cancel") << Cue::cancel << -1 << 400.0;
    }
    void eachCueIsShortSoftAndMovesItsWay() {
        QFETCH(Cue, cue);
        QFETCH(int, direction);
        QFETCH(double, highestHertz);
        const std::vector<std::int16_t> full = CueSounds::samples(cue, 1.0);
        const double seconds = double(full.size()) / CueSounds::sampleRate;
        QVERIFY2(seconds >= 0.08 && seconds <= 0.15, qPrintable(QString::number(seconds)));
        QVERIFY(peak(full) <= 32767 / 2 + 1);
        QVERIFY(peak(full) > 32767 / 10);
        QVERIFY(std::abs(full.front()) < 200 && std::abs(full.back()) < 200);

        const std::size_t quarter = full.size() / 4;
        const double early = pitch(full, 0, 2 * quarter - quarter / 2), late = pitch(full, 2 * quarter + quarter / 2, full.size());
        QVERIFY2(direction > 0 ? late > early * 1.2 : early > late * 1.2, qPrintable(QStringLiteral("%1 → %2").arg(early).arg(late)));
        QVERIFY(std::max(early, late) < highestHertz);

        const std::vector<std::int16_t> quiet = CueSounds::samples(cue, 0.25);
        QCOMPARE(quiet.size(), full.size());
        QVERIFY(std::abs(peak(quiet) - peak(full) / 4) <= 2);
        QCOMPARE(peak(CueSounds::samples(cue, 0)), 0);
        QCOMPARE(peak(CueSounds::samples(cue, 7)), peak(full));  // beyond the scale is the top of it
    }

    void theCancelIsSofterThanTheOthers() {
        QVERIFY(peak(CueSounds::samples(Cue::cancel, 1)) < peak(CueSounds::samples(Cue::start, 1)) * 3 / 4);
    }
};

QTEST_APPLESS_MAIN(CueSoundsTest)
#include "test_cue_sounds.moc"
