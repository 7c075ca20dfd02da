/*
 * Records synthesised speech through a real sound server and checks that no sample is lost or
 * repeated. The setup makes the speech file and waits for the microphone to deliver, so it has to
 * succeed first. One capture stream then feeds a recorder that runs throughout, two that take
 * turns, and a tap that counts samples. The count bounds the length of the long recording, and the
 * two short ones must join into a stretch of it.
 */
#include "platform/SharedCaptureStream.h"
#include "platform/linux/PulseMicrophoneAccess.h"
#include "platform/linux/PulseSampleSource.h"
#include "support/WavSamples.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>

using platform::AudioRecorder;

// Speech played into the virtual microphone of the desktop harness.
class PulseCaptureTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString speech;

    // False when the program cannot start, crashes, exits with another code than 0 or takes over a
    // minute; in that last case the QProcess destructor kills it.
    static bool run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private slots:
    void initTestCase() {
        if (!PulseMicrophoneAccess().isAuthorised())
            QSKIP("No sound server with a microphone: run under scripts/with-desktop");
        for (const char* tool : {"flite", "sox", "paplay"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) QSKIP("flite, sox and paplay are needed");
        const QString raw = dir.filePath("raw.wav");
        speech = dir.filePath("speech.wav");
        QVERIFY(run("flite", {"-voice", "kal16", "-t", "The quick brown fox jumps over the lazy dog near the river bank.", "-o", raw}));
        // Converts to 16 kHz, mono, 16 bits, the format the recording is checked for; -D keeps sox
        // from adding dither noise.
        QVERIFY(run("sox", {"-D", raw, "-r", "16000", "-c", "1", "-b", "16", speech}));

        // Right after the harness starts, the virtual microphone needs a moment before it flows.
        platform::SharedCaptureStream capture(std::make_unique<PulseSampleSource>());
        // Atomic, so the tap may set it from another thread than the one polling below.
        std::atomic<bool> flowing = false;
        auto tap = capture.addTap([&](const float*, std::size_t) { flowing = true; });
        QVERIFY(tap);
        QTRY_VERIFY_WITH_TIMEOUT(flowing, 10000);
        // The tap holds a reference to the flag, which is destroyed before the stream, so it has
        // to go first.
        capture.removeTap(*tap);
    }

    void recordsSpeechWithMetersAndAnExactHandOver() {
        platform::SharedCaptureStream capture(std::make_unique<PulseSampleSource>());
        // Stops the program on failure, since QVERIFY returns without a value and cannot be used
        // in a lambda that returns one.
        auto make = [&](const char* name) {
            auto made = capture.makeRecorder(dir.filePath(name));
            if (!made) qFatal("%s", qPrintable(made.error().message));
            return std::move(*made);
        };
        auto whole = make("whole.wav");
        auto first = make("first.wav");
        whole->setMeteringEnabled(true);
        // Counts every sample of the stream, to hold the recording's length against.
        std::atomic<std::size_t> streamed = 0;
        auto counter = capture.addTap([&](const float*, std::size_t count) { streamed += count; });
        QVERIFY(counter);

        // Recording begins somewhere between the two readings around record(), and ends between
        // the two around stop(). With readings of 1000 and 1160, then 49000 and 49160, the file
        // must hold 47840 to 48160 samples.
        const std::size_t beforeStart = streamed;
        QVERIFY(whole->record());
        const std::size_t afterStart = streamed;
        // Starts after the whole recording, so the first chunk begins some samples into it; the
        // search at the end allows for that.
        QVERIFY(first->record());
        QVERIFY(capture.isStreaming());
        QTest::qWait(300);
        whole->updateMeters();
        const float beforeSpeech = whole->averagePower();

        QProcess player;
        player.start("paplay", {"--device=vmic_sink", speech});
        QVERIFY(player.waitForStarted());
        QElapsedTimer speaking;
        speaking.start();
        float loudest = -160;
        std::unique_ptr<AudioRecorder> second;
        while (player.state() != QProcess::NotRunning && speaking.elapsed() < 20000) {
            QTest::qWait(33);
            whole->updateMeters();
            loudest = std::max(loudest, whole->averagePower());
            // Happens once, 1.2 seconds in, while the player is still speaking.
            if (!second && speaking.elapsed() > 1200) {
                // The hand-over of a chunk rotation, in mid-sentence.
                second = make("second.wav");
                // The second recorder must be running before the first is told to stop at its
                // start; stopping the first beforehand would leave a gap.
                QVERIFY(second->record());
                first->stopAtStartOf(*second);
            }
        }
        QCOMPARE(player.exitCode(), 0);
        QVERIFY(second);
        // The tail of the speech is still on its way through the server; then silence.
        QTRY_COMPARE_WITH_TIMEOUT((whole->updateMeters(), whole->averagePower()), -160.0f, 10000);
        // Stopped before the whole recording, so that the end of the joined chunks still lies
        // inside it.
        second->stop();
        const std::size_t beforeStop = streamed;
        whole->stop();
        const std::size_t afterStop = streamed;
        capture.removeTap(*counter);

        QCOMPARE(beforeSpeech, -160.0f);
        QVERIFY2(loudest > -30, qPrintable(QString::number(loudest)));

        const auto w = WavSamples::read(dir.filePath("whole.wav"));
        const auto a = WavSamples::read(dir.filePath("first.wav"));
        const auto b = WavSamples::read(dir.filePath("second.wav"));
        QVERIFY(w.valid && a.valid && b.valid);
        QCOMPARE(w.sampleRate, 16000);
        QCOMPARE(w.channels, 1);
        QCOMPARE(w.bitsPerSample, 16);
        // A plain WAV header is 44 bytes, so this shows the sizes were filled in at the end: 48000
        // samples make 96000 bytes of data in a file of 96044.
        QCOMPARE(qint64(w.dataSize), w.fileSize - 44);
        // Every sample the stream delivered while recording is in the file, once.
        QVERIFY2(w.samples.size() >= beforeStop - afterStart && w.samples.size() <= afterStop - beforeStart,
                 qPrintable(QStringLiteral("%1 samples recorded of %2-%3 streamed").arg(w.samples.size())
                                .arg(beforeStop - afterStart).arg(afterStop - beforeStart)));
        // At 16 kHz this asks for more than 4000 loud samples, a quarter of a second in total.
        const auto loud = std::count_if(w.samples.begin(), w.samples.end(), [](std::int16_t s) { return std::abs(int(s)) > 1000; });
        QVERIFY2(loud > 16000 / 4, qPrintable(QString::number(loud)));
        QVERIFY(std::count_if(a.samples.begin(), a.samples.end(), [](std::int16_t s) { return s != 0; }) > 0);
        QVERIFY(std::count_if(b.samples.begin(), b.samples.end(), [](std::int16_t s) { return s != 0; }) > 0);

        // The two chunks, end to end, are one unbroken stretch of the whole recording.
        std::vector<std::int16_t> joined = a.samples;
        joined.insert(joined.end(), b.samples.begin(), b.samples.end());
        QVERIFY(joined.size() <= w.samples.size());
        bool found = false;
        // Tries each start within the first second. If the first chunk began 160 samples late, the
        // match is at offset 160; a sample lost or doubled at the join shifts the rest, and no
        // offset fits.
        for (std::size_t offset = 0; offset + joined.size() <= w.samples.size() && offset < 16000 && !found; ++offset)
            found = std::equal(joined.begin(), joined.end(), w.samples.begin() + std::ptrdiff_t(offset));
        QVERIFY(found);
        // With the recorders stopped and the tap removed, nothing keeps the stream open.
        QVERIFY(!capture.isStreaming());
    }
};

QTEST_GUILESS_MAIN(PulseCaptureTest)
#include "test_pulse_capture.moc"
