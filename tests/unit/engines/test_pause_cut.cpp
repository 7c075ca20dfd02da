// Where a chunk is cut in the 1.5 s before its time: inside the quietest 200 ms.
#include "engines/PauseCut.h"

#include <QTest>

namespace {

// Stretches of a square wave, as (samples, amplitude): a constant loudness for each.
using Stretches = QList<QPair<int, int>>;

std::vector<std::int16_t> samplesOf(const Stretches& stretches) {
    std::vector<std::int16_t> samples;
    for (const auto& [count, amplitude] : stretches)
        for (int i = 0; i < count; ++i) samples.push_back(std::int16_t(i % 2 ? amplitude : -amplitude));
    return samples;
}

}  // namespace

class PauseCutTest : public QObject {
    Q_OBJECT
private slots:
    // 1.5 s is 24000 samples, 150 blocks of 10 ms (160 samples); 200 ms is a run of 20 blocks.
    // The cut lands in the middle (+80) of the run's quietest block, of equal ones the block
    // nearest the run's middle.
    void cutsInsideTheQuietest200ms_data() {
        QTest::addColumn<Stretches>("stretches");
        QTest::addColumn<int>("cut");
        // Silent blocks 60..89: the latest all-silent run is 70..89, its middle block 80.
        QTest::newRow("a pause mid-window") << Stretches{{9600, 8000}, {4800, 0}, {9600, 8000}} << 80 * 160 + 80;
        QTest::newRow("a pause at the very end") << Stretches{{20800, 8000}, {3200, 0}} << 140 * 160 + 80;
        QTest::newRow("no pause: the softest 200 ms") << Stretches{{8000, 8000}, {3200, 2000}, {12800, 8000}} << 60 * 160 + 80;
        // Soft blocks 50..59: every run holding them all is as quiet; the latest is 50..69.
        QTest::newRow("a pause shorter than 200 ms: inside it")
            << Stretches{{8000, 8000}, {1600, 500}, {14400, 8000}} << 59 * 160 + 80;
        QTest::newRow("all equally loud: the latest") << Stretches{{24000, 5000}} << 140 * 160 + 80;
        QTest::newRow("the silent pause beats a later hushed one")
            << Stretches{{4800, 8000}, {4800, 0}, {4800, 8000}, {4800, 100}, {4800, 8000}} << 50 * 160 + 80;
        // The blocks end with the last sample: the 37 in front belong to none.
        QTest::newRow("a partial block in front") << Stretches{{9637, 8000}, {4800, 0}, {9600, 8000}} << 37 + 80 * 160 + 80;
        QTest::newRow("shorter than 200 ms: at the end") << Stretches{{3000, 8000}} << 3000;
        QTest::newRow("nothing") << Stretches{} << 0;
    }
    void cutsInsideTheQuietest200ms() {
        QFETCH(Stretches, stretches);
        QFETCH(int, cut);
        QCOMPARE(PauseCut::cutOffset(samplesOf(stretches)), std::size_t(cut));
    }
};

QTEST_MAIN(PauseCutTest)
#include "test_pause_cut.moc"
