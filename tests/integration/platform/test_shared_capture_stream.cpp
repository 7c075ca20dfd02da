/*
 * Checks one microphone stream shared by several recorders and taps, down to the single sample. A
 * fake microphone is fed by hand with known samples, and the WAV files are read back and compared.
 * The first recorder or tap to begin starts the microphone, and it stops when the last one has
 * ended. A lost microphone or a failed write ends a recording at once, but its consumers hear of
 * it only when the main loop runs, so those checks wait. Each test has its own fake desktop, while
 * the directory is shared and some file names are used again.
 */
#include "platform/SharedCaptureStream.h"
#include "support/WavSamples.h"
#include "support/platform/FakeDesktop.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using platform::AudioCapture;
using platform::AudioRecorder;

namespace {

// Numbers the samples one by one. The caller's counter moves on with each chunk, so a sample lost
// or doubled between chunks shows up as a break in the sequence.
std::vector<std::int16_t> ramp(std::size_t count, std::int16_t& next) {
    std::vector<std::int16_t> samples(count);
    for (auto& s : samples) s = next++;
    return samples;
}

}  // namespace

class SharedCaptureStreamTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<FakeDesktop> fakes;
    // Points to the microphone of the current fake desktop, so it has to be set again whenever
    // that is replaced.
    FakeMicrophone* mic = nullptr;

    // The desktop's capture: the shared stream over the fake microphone.
    AudioCapture& capture() { return *fakes->desktop.capture; }

    // For tests that need a recorder to go on. QVERIFY returns without a value and can't be used
    // in a function that returns one, so a failure ends the whole run. Tests that expect a failure
    // call makeRecorder themselves.
    std::unique_ptr<AudioRecorder> recorder(const QString& name) {
        auto made = capture().makeRecorder(dir.filePath(name));
        if (!made) qFatal("no recorder: %s", qPrintable(made.error().message));
        return std::move(*made);
    }

private slots:
    void init() {
        fakes = std::make_unique<FakeDesktop>();
        mic = fakes->microphone;
    }

    void writesAPrivateWavOfTheRightFormatAndLength() {
        // A file left from earlier, readable by others, must not keep its mode.
        const QString path = dir.filePath("take.wav");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older and longer contents than a header");
        old.close();
        ::chmod(QFile::encodeName(path).constData(), 0644);

        auto take = recorder("take.wav");
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
        // Making a recorder creates its file but leaves the microphone off until record().
        QVERIFY(!mic->isRunning());

        QVERIFY(take->record());
        QVERIFY(take->isRecording());
        mic->feedTone(1.0);
        mic->feedTone(0.25);
        QCOMPARE(take->currentTime(), 1.25);
        take->stop();
        QVERIFY(!take->isRecording());
        QVERIFY(!mic->isRunning());

        const auto wav = WavSamples::read(path);
        QVERIFY(wav.valid);
        QCOMPARE(wav.sampleRate, 16000);
        QCOMPARE(wav.channels, 1);
        QCOMPARE(wav.bitsPerSample, 16);
        // 1.25 s at 16000 samples a second is 20000 samples, or 40000 bytes of data. The RIFF size
        // adds 36 bytes of header, and the file is 44 bytes longer than its data.
        QCOMPARE(wav.samples.size(), std::size_t(20000));
        QCOMPARE(wav.dataSize, 40000u);
        QCOMPARE(wav.riffSize, 40036u);
        QCOMPARE(wav.fileSize, 40044);
        // A recorder records once.
        QVERIFY(!take->record());

        // An unsupported extension and a missing directory are refused when the recorder is made,
        // before anything is recorded.
        QVERIFY(!capture().makeRecorder(dir.filePath("take.mp3")));
        QVERIFY(!capture().makeRecorder(dir.filePath("missing/take.wav")));
    }

    void handOverLosesAndDoublesNothing() {
        std::int16_t next = 1;
        // Runs through the whole test as the reference that the two joined parts must equal.
        auto whole = recorder("whole.wav");
        auto first = recorder("first.wav");
        QVERIFY(whole->record());
        QVERIFY(first->record());
        mic->feed(ramp(1001, next));
        mic->feed(ramp(333, next));
        auto second = recorder("second.wav");
        QVERIFY(second->record());  // the next chunk starts before the last one stops
        mic->feed(ramp(517, next));
        // The first recorder has been fed 1851 samples by now (1001 + 333 + 517), yet its file
        // must end after 1334, where the second began. The 517 they share belong to the second
        // alone.
        first->stopAtStartOf(*second);
        mic->feed(ramp(700, next));
        second->stop();
        whole->stop();

        const auto a = WavSamples::read(dir.filePath("first.wav"));
        const auto b = WavSamples::read(dir.filePath("second.wav"));
        const auto w = WavSamples::read(dir.filePath("whole.wav"));
        QVERIFY(a.valid && b.valid && w.valid);
        QCOMPARE(a.samples.size(), std::size_t(1334));
        QCOMPARE(a.dataSize, 1334u * 2);
        std::vector<std::int16_t> joined = a.samples;
        joined.insert(joined.end(), b.samples.begin(), b.samples.end());
        QCOMPARE(joined, w.samples);
    }

    // A recording can begin a moment back, from the samples the stream keeps: the hand-over to
    // it stays exact; it reaches back two seconds at most, never to before the stream last
    // started, and a position ahead means now.
    void aRecordingCanBeginAMomentBack() {
        // The this-> is needed: a plain capture() would name the variable being declared here.
        auto& capture = this->capture();
        QVERIFY(capture.recentSamples(100).samples.empty());  // nothing flows yet
        std::int16_t next = 1;
        auto whole = recorder("whole.wav");
        auto first = recorder("first.wav");
        QVERIFY(whole->record());
        QVERIFY(first->record());
        mic->feed(ramp(5000, next));
        const auto recent = capture.recentSamples(1000);
        // The position is that of the first sample returned: 5000 fed less 1000 asked for.
        QCOMPARE(recent.position, std::int64_t(4000));
        // The ramp began at 1, so the sample at position 4000 has the value 4001.
        std::int16_t lastThousand = 4001;
        QCOMPARE(recent.samples, ramp(1000, lastThousand));
        auto second = recorder("second.wav");
        // Begins 2000 samples back, well within what is kept, so the first recorder must later be
        // cut at 3000 although it has been fed more.
        QVERIFY(second->recordFrom(3000));
        QCOMPARE(second->startPosition(), std::int64_t(3000));
        mic->feed(ramp(700, next));
        first->stopAtStartOf(*second);
        mic->feed(ramp(300, next));
        second->stop();

        // Three seconds later: two of them are kept, and a position ahead starts now.
        next = 1;
        // 6000 samples have been fed already (5000 + 700 + 300), so this brings the stream to
        // position 48000. The values wrap round past 32767, but 42000 of them are too few for one
        // to repeat.
        mic->feed(ramp(48000 - 6000, next));
        auto far = recorder("far.wav");
        QVERIFY(far->recordFrom(0));
        QCOMPARE(far->startPosition(), std::int64_t(48000 - 32000));
        // The samples taken from the past count at once, before anything new is fed.
        QCOMPARE(far->currentTime(), 2.0);
        auto ahead = recorder("ahead.wav");
        QVERIFY(ahead->recordFrom(50000));
        QCOMPARE(ahead->startPosition(), std::int64_t(48000));
        QCOMPARE(ahead->currentTime(), 0.0);
        far->stop();
        ahead->stop();
        whole->stop();

        const auto a = WavSamples::read(dir.filePath("first.wav"));
        const auto b = WavSamples::read(dir.filePath("second.wav"));
        const auto w = WavSamples::read(dir.filePath("whole.wav"));
        QVERIFY(a.valid && b.valid && w.valid);
        QCOMPARE(a.samples.size(), std::size_t(3000));
        std::vector<std::int16_t> joined = a.samples;
        joined.insert(joined.end(), b.samples.begin(), b.samples.end());
        // The second recorder stopped at position 6000, so only that much of the whole recording
        // can match.
        QCOMPARE(joined, std::vector<std::int16_t>(w.samples.begin(), w.samples.begin() + 6000));
        const auto f = WavSamples::read(dir.filePath("far.wav"));
        QCOMPARE(f.samples, std::vector<std::int16_t>(w.samples.end() - 32000, w.samples.end()));

        // The stream stopped and started again: what it kept before is not this stream's past.
        QVERIFY(!mic->isRunning());
        auto fresh = recorder("fresh.wav");
        QVERIFY(fresh->recordFrom(0));
        // Positions run on over a restart, but the kept samples do not. Asking for 0 therefore
        // gives 48000, where the stream started again.
        QCOMPARE(fresh->startPosition(), std::int64_t(48000));
        mic->feed(ramp(10, next));
        QCOMPARE(capture.recentSamples(100).samples.size(), std::size_t(10));
        QCOMPARE(fresh->currentTime(), 10.0 / 16000);
    }

    void metersTheLastThirtiethOfASecond() {
        auto take = recorder("meter.wav");
        QVERIFY(take->record());
        take->updateMeters();
        // -160 is the lowest reading, given both for silence and while metering is off.
        QCOMPARE(take->averagePower(), -160.0f);  // metering is off until asked for
        take->setMeteringEnabled(true);
        mic->feedSilence(0.2);
        take->updateMeters();
        QCOMPARE(take->averagePower(), -160.0f);
        mic->feedTone(0.2, 0.5);
        take->updateMeters();
        // A sine of amplitude 0.5 has an average power of 0.125: -9.03 dBFS.
        QVERIFY2(std::abs(take->averagePower() + 9.03f) < 0.1f, qPrintable(QString::number(take->averagePower())));
        mic->feedSilence(0.02);  // still most of the window is tone
        take->updateMeters();
        // About 0.013 s of tone is left in a window of 0.033 s. That is 40 percent, which takes
        // some 4 dB off and gives about -13 dBFS.
        QVERIFY(take->averagePower() > -20.0f);
        // Slightly longer than the window, so that rounding can't leave a sample of tone in it.
        mic->feedSilence(1.0 / 30 + 0.001);
        take->updateMeters();
        QCOMPARE(take->averagePower(), -160.0f);
    }

    void failsToRecordWithoutAMicrophone() {
        mic->setFailsToStart(true);
        auto take = recorder("none.wav");
        QVERIFY(!take->record());
        QVERIFY(!take->isRecording());
        QVERIFY(!capture().addTap([](const float*, std::size_t) {}));
        // A failed start is not remembered: once the microphone works, a new recorder can start
        // it.
        mic->setFailsToStart(false);
        auto later = recorder("later.wav");
        QVERIFY(later->record());
    }

    void tapsGetFloatsUntilRemoved() {
        auto& capture = this->capture();
        std::vector<float> heard;
        auto tap = capture.addTap([&](const float* samples, std::size_t count) { heard.insert(heard.end(), samples, samples + count); });
        QVERIFY(tap);
        QVERIFY(mic->isRunning());
        mic->feed({16384, -32768, 0});
        // Samples are divided by 32768, so 16384 becomes 0.5 and the lowest value exactly -1.
        QCOMPARE(heard, (std::vector<float>{0.5f, -1.0f, 0.0f}));
        capture.removeTap(*tap);
        QVERIFY(!mic->isRunning());
        mic->feed({1, 2, 3});
        QCOMPARE(heard.size(), std::size_t(3));
    }

    void serverGoingAwayEndsTheRecordingWithAValidFile() {
        auto take = recorder("cut.wav");
        auto& capture = this->capture();
        QString tapReason;
        auto tap = capture.addTap([](const float*, std::size_t) {}, this, [&](const QString& reason) { tapReason = reason; });
        QVERIFY(tap);
        QVERIFY(take->record());
        QSignalSpy interrupted(take.get(), &AudioRecorder::interrupted);
        mic->feedTone(0.5);
        mic->disconnect(QStringLiteral("The sound server went away."));
        QVERIFY(!take->isRecording());
        QCOMPARE(interrupted.count(), 0);  // told on the main loop, not from the capture thread
        QTRY_COMPARE(interrupted.count(), 1);
        QCOMPARE(interrupted.at(0).at(0).toString(), QStringLiteral("The sound server went away."));
        QCOMPARE(tapReason, QStringLiteral("The sound server went away."));
        const auto wav = WavSamples::read(dir.filePath("cut.wav"));
        QVERIFY(wav.valid);
        // Everything fed before the loss is kept: 0.5 s is 8000 samples.
        QCOMPARE(wav.samples.size(), std::size_t(8000));
        take->stop();  // harmless afterwards
        capture.removeTap(*tap);
        // The dead stream is let go of, not kept until the next start.
        QTRY_VERIFY(!mic->isRunning());

        // The next recording starts the stream again.
        auto again = recorder("again.wav");
        QVERIFY(again->record());
        // The tap and the first recording shared one start, so the new recording makes the second.
        QCOMPARE(mic->starts(), 2);
    }

    void aTapIsToldOfALossOnlyWhileItsConsumerIsThere() {
        auto& capture = this->capture();
        auto gone = std::make_unique<QObject>();
        QStringList told;
        // Makes a callback that notes its own name. The name is copied into it, since the
        // parameter is gone when the loss is reported.
        auto tell = [&](const char* who) { return [&told, who](const QString&) { told << who; }; };
        auto kept = capture.addTap([](const float*, std::size_t) {}, this, tell("kept"));
        auto removed = capture.addTap([](const float*, std::size_t) {}, this, tell("removed"));
        auto orphaned = capture.addTap([](const float*, std::size_t) {}, gone.get(), tell("orphaned"));
        QVERIFY(kept && removed && orphaned);
        mic->disconnect();
        // Before the main loop runs: one consumer lets go of its tap, another goes away.
        capture.removeTap(*removed);
        gone.reset();
        // A recording started at once runs on a fresh stream, which the old one's stop spares.
        auto take = recorder("fresh.wav");
        QVERIFY(take->record());
        // Waiting here also lets the old stream's stop run, so the checks that follow show that
        // the new stream outlived it.
        QTRY_COMPARE(told, QStringList{"kept"});
        QVERIFY(mic->isRunning());
        mic->feedTone(0.1);
        QCOMPARE(take->currentTime(), 0.1);
        capture.removeTap(*kept);  // harmless after the loss
    }

    void aFullDiskEndsTheRecordingWithAValidFile() {
        auto take = recorder("full.wav");
        QSignalSpy interrupted(take.get(), &AudioRecorder::interrupted);
        QVERIFY(take->record());
        mic->feedTone(0.1);
        // Files may grow no further than 5000 bytes: the next block goes in only in part.
        struct rlimit was {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &was), 0);
        // By default this signal ends the process when a file passes the limit. Ignored, it lets
        // the write fail with an error instead.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = was;
        // Only the soft limit is lowered, so it can be raised again. It holds for the whole
        // process, so it is put back before anything is checked.
        small.rlim_cur = 5000;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The file stands at 3244 bytes, and this block would take it to 6444. Only 1756 of its
        // 3200 bytes fit.
        mic->feedTone(0.1);
        ::setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, oldSignal);

        QVERIFY(!take->isRecording());
        QTRY_COMPARE(interrupted.count(), 1);
        QCOMPARE(interrupted.at(0).at(0).toString(), QStringLiteral("The recording couldn't be written to disk."));
        QTRY_VERIFY(!mic->isRunning());
        const auto wav = WavSamples::read(dir.filePath("full.wav"));
        QVERIFY(wav.valid);
        // The part of the second block that did go in is cut off again, which leaves the 1600
        // samples of the first.
        QCOMPARE(wav.samples.size(), std::size_t(1600));
        QCOMPARE(wav.fileSize, 44 + 3200);
    }

    void aRecorderThatCannotWriteItsHeaderLeavesNoFile_data() {
        QTest::addColumn<int>("room");
        QTest::newRow("no room at all") << 0;
        QTest::newRow("room for part of the header") << 20;
    }
    // The header is written when the recorder is made, so a lack of room shows there and not at
    // record(). The rows cover a file with nothing in it and one with 20 of the header's 44 bytes.
    void aRecorderThatCannotWriteItsHeaderLeavesNoFile() {
        QFETCH(int, room);
        const QString path = dir.filePath("nospace.wav");
        struct rlimit was {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &was), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = was;
        small.rlim_cur = rlim_t(room);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        auto made = capture().makeRecorder(path);
        ::setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, oldSignal);

        QVERIFY(!made);
        QVERIFY2(made.error().message.startsWith("The recording file could not be written"), qPrintable(made.error().message));
        // The file is removed even when some bytes had gone in, so no broken recording is left
        // under that name.
        QVERIFY(!QFile::exists(path));
        QVERIFY(!mic->isRunning());
        // With room again, the same name records.
        auto take = recorder("nospace.wav");
        QVERIFY(take->record());
        mic->feedTone(0.1);
        take->stop();
        QCOMPARE(WavSamples::read(path).samples.size(), std::size_t(1600));
    }
};

QTEST_GUILESS_MAIN(SharedCaptureStreamTest)
#include "test_shared_capture_stream.moc"
