// Where a long take's piece ends: at a pause from its 25th second on, at once, and by 29.5 s at
// the quietest stretch; never inside a word that runs across a place a cut could go.
#include "dictation/PieceCut.h"

#include <QTest>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Stretches of a piece, as (seconds, amplitude): a 220 Hz tone stands for a word, 0 for a pause.
using Stretches = QList<QPair<double, double>>;

std::vector<std::int16_t> samplesOf(const Stretches& stretches) {
    std::vector<std::int16_t> samples;
    for (const auto& [seconds, amplitude] : stretches) {
        const auto count = std::size_t(std::lround(seconds * PieceCut::sampleRate));
        for (std::size_t i = 0; i < count; ++i)
            samples.push_back(std::int16_t(std::lround(32767 * amplitude * std::sin(2 * std::numbers::pi * 220 * double(i) / 16000))));
    }
    return samples;
}

// The cut, as the take's follower finds it: asked every quarter second as the piece grows, with
// the samples from its 20th second on; nothing when it never cuts.
std::optional<std::size_t> cutAsItGrows(const std::vector<std::int16_t>& piece) {
    for (std::size_t length = PieceCut::sampleRate * 21; length <= piece.size(); length += PieceCut::sampleRate / 4) {
        const std::span<const std::int16_t> tail =
            std::span(piece).subspan(PieceCut::context, std::min<std::size_t>(length, PieceCut::latest) - PieceCut::context);
        if (const auto cut = PieceCut::cut(tail, PieceCut::context)) return cut;
    }
    return std::nullopt;
}

}  // namespace

class PieceCutTest : public QObject {
    Q_OBJECT
private slots:
    void cutsBetweenWords_data() {
        QTest::addColumn<Stretches>("piece");
        // Where the cut must land, in seconds from the piece's start (a negative start: no cut).
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("a pause after 25 s ends the piece there")
            << Stretches{{26.0, 0.5}, {0.4, 0}, {2.0, 0.5}} << 26.0 << 26.4;
        QTest::newRow("a pause before 25 s is no place to cut")
            << Stretches{{24.0, 0.5}, {0.5, 0}, {3.0, 0.5}, {0.3, 0}, {3.0, 0.5}} << 27.5 << 27.8;
        QTest::newRow("a word across 29.5 s is left whole: the pause before it")
            << Stretches{{27.0, 0.5}, {0.25, 0}, {4.0, 0.5}} << 27.0 << 27.25;
        QTest::newRow("a soft word is no pause: the silence after it")
            << Stretches{{25.5, 0.5}, {0.5, 0.05}, {1.0, 0.5}, {0.3, 0}, {2.0, 0.5}} << 27.0 << 27.3;
        QTest::newRow("a quiet room is a pause")
            << Stretches{{27.5, 0.3}, {0.3, 0.001}, {3.0, 0.3}} << 27.5 << 27.8;
        QTest::newRow("no pause by 29.5 s: the quietest stretch before it")
            << Stretches{{26.0, 0.5}, {0.6, 0.1}, {4.0, 0.5}} << 26.0 << 26.6;
        QTest::newRow("a take still speaking before 29.5 s goes on") << Stretches{{29.0, 0.5}} << -1.0 << 0.0;
    }
    void cutsBetweenWords() {
        QFETCH(Stretches, piece);
        QFETCH(double, from);
        QFETCH(double, to);
        const std::vector<std::int16_t> samples = samplesOf(piece);
        const std::optional<std::size_t> cut = cutAsItGrows(samples);
        if (from < 0) {
            QVERIFY(!cut);
            return;
        }
        QVERIFY(cut);
        QVERIFY2(*cut >= std::size_t(from * 16000) && *cut <= std::size_t(to * 16000), qPrintable(QString::number(double(*cut) / 16000)));
        QVERIFY(*cut <= PieceCut::latest);
    }

    // However late it is looked at, a piece is cut before 29.5 s, in the same pause.
    void aLateLookCutsInTheSamePause() {
        const std::vector<std::int16_t> samples = samplesOf({{26.0, 0.5}, {0.4, 0}, {20.0, 0.5}});
        const auto tail = std::span(samples).subspan(PieceCut::context, PieceCut::latest - PieceCut::context);
        const std::optional<std::size_t> late = PieceCut::cut(tail, PieceCut::context);
        QVERIFY(late && *late >= 26 * 16000 && *late <= 26.4 * 16000);
        // Too short to cut, however quiet.
        const std::vector<std::int16_t> quiet = samplesOf({{24.0, 0}});
        QVERIFY(!PieceCut::cut(std::span(quiet).subspan(PieceCut::context), PieceCut::context));
    }
};

QTEST_GUILESS_MAIN(PieceCutTest)
#include "test_piece_cut.moc"
