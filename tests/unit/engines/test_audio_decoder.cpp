// Decoding audio files to 16 kHz mono floats.
#include "engines/AudioPCMDecoder.h"
#include "support/engines/AudioFixtures.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sys/resource.h>

namespace {

// While it lives, the process may map at most `extraMB` more than it has mapped now, so that
// a decoder that sets aside what a file claims fails instead of quietly taking gigabytes.
// AddressSanitizer maps terabytes of shadow up front, so under it nothing is capped.
class AddressSpaceCap {
public:
    // If the current size or limit can't be read, the cap is simply not applied and the test goes
    // on without it.
    explicit AddressSpaceCap(long extraMB) {
#if defined(__SANITIZE_ADDRESS__)
        Q_UNUSED(extraMB);
#else
        QFile status(QStringLiteral("/proc/self/status"));
        // The old limit is fetched before anything changes, since it is both the base of the new
        // one and what the destructor puts back.
        if (!status.open(QIODevice::ReadOnly) || ::getrlimit(RLIMIT_AS, &old_) != 0) return;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:")) {
                // The line reads like "VmSize:  200000 kB": dropping the 7 characters of the tag
                // and taking the first word leaves 200000, times 1024 is 204800000 bytes. With
                // extraMB at 512 the limit becomes 741670912.
                const rlim_t now = rlim_t(line.mid(7).trimmed().split(' ').value(0).toLongLong()) * 1024;
                // Copying keeps the hard limit as it was. Only the soft one is lowered, so an
                // ordinary process may raise it again afterwards.
                rlimit capped = old_;
                capped.rlim_cur = now + rlim_t(extraMB) * 1024 * 1024;
                set_ = ::setrlimit(RLIMIT_AS, &capped) == 0;
            }
#endif
    }
    ~AddressSpaceCap() {
        if (set_) ::setrlimit(RLIMIT_AS, &old_);
    }

private:
    rlimit old_{};
    // True only once the limit has really been lowered, so the destructor never writes back a
    // limit that was not read.
    bool set_ = false;
};

}  // namespace

// The tests share one temporary directory, which goes away with the test object. Files stay from
// one slot to the next, so each slot uses names of its own.
class AudioDecoderTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }

private slots:
    // With rate and channel count already right, each sample is only divided by 32768, which maps
    // -32768 to exactly -1.
    void mono16kIsReturnedUnchanged() {
        const auto samples = AudioFixtures::tone(0.5, 16000, 1);
        QVERIFY(AudioFixtures::writeWav(path("mono.wav"), 16000, 1, samples));
        auto decoded = AudioPCMDecoder::monoFloat(path("mono.wav"), 16000);
        QVERIFY(decoded);
        QCOMPARE(decoded->size(), samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) QCOMPARE((*decoded)[i], float(samples[i]) / 32768.0f);
    }

    void channelsAreAveraged() {
        // Three interleaved frames: (1000, -3000) averages to -1000/32768, (16384, 0) to 0.25. The
        // last has both channels at the lowest value, whose sum does not fit in 16 bits, and must
        // still give -1.
        std::vector<std::int16_t> stereo{1000, -3000, 16384, 0, -32768, -32768};
        QVERIFY(AudioFixtures::writeWav(path("stereo16k.wav"), 16000, 2, stereo));
        auto decoded = AudioPCMDecoder::monoFloat(path("stereo16k.wav"), 16000);
        QVERIFY(decoded);
        const std::vector<float> expected{0.5f * ((1000 - 3000) / 32768.0f), 0.5f * (16384 / 32768.0f), -1.0f};
        QCOMPARE(*decoded, expected);
    }

    void stereo48kBecomesAThirdAsLong() {
        const auto samples = AudioFixtures::tone(1.0, 48000, 2, 300);
        QVERIFY(AudioFixtures::writeWav(path("stereo48k.wav"), 48000, 2, samples));
        auto decoded = AudioPCMDecoder::monoFloat(path("stereo48k.wav"), 16000);
        QVERIFY(decoded);
        // 48000 frames at a third of the rate make 16000; two samples either way are left to the
        // resampler's rounding at the ends.
        QVERIFY2(std::abs(double(decoded->size()) - 16000.0) <= 2.0, qPrintable(QString::number(decoded->size())));
        // A 300 Hz tone survives resampling: its peak stays near a quarter of full scale.
        const float peak = *std::max_element(decoded->begin() + 1000, decoded->end() - 1000);
        QVERIFY(peak > 0.24f && peak < 0.26f);
    }

    void otherFormatsThroughLibsndfile() {
        QVERIFY(AudioFixtures::writeWav(path("source.wav"), 44100, 1, AudioFixtures::tone(1.0, 44100, 1)));
        // Needs the sox program on the path. If it can't be started, execute returns a negative
        // code and the test stops here, before the decoder is blamed.
        QCOMPARE(QProcess::execute("sox", {path("source.wav"), path("tone.flac")}), 0);
        auto decoded = AudioPCMDecoder::monoFloat(path("tone.flac"), 16000);
        QVERIFY(decoded);
        QVERIFY(std::abs(double(decoded->size()) - 16000.0) <= 2.0);
    }

    // A valid header with no samples is a success holding an empty vector, unlike the file of zero
    // bytes further down, which is an error.
    void emptyAudioIsNoSamples() {
        QVERIFY(AudioFixtures::writeWav(path("empty.wav"), 16000, 1, {}));
        auto decoded = AudioPCMDecoder::monoFloat(path("empty.wav"), 16000);
        QVERIFY(decoded);
        QVERIFY(decoded->empty());
    }

    void badFilesAreErrors_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QByteArray wav;
        {
            // A whole file is written and read back first, to have real bytes to cut short in the
            // rows below.
            AudioFixtures::writeWav(path("whole.wav"), 16000, 1, AudioFixtures::tone(1.0, 16000, 1));
            QFile f(path("whole.wav"));
            f.open(QIODevice::ReadOnly);
            wav = f.readAll();
        }
        QTest::newRow("no such file") << QByteArray() << false;
        QTest::newRow("zero bytes") << QByteArray() << true;
        QTest::newRow("text") << QByteArray("this is not audio\n") << true;
        // Thirty bytes end before the 44 that a plain PCM WAV header takes.
        QTest::newRow("header only, cut") << wav.left(30) << true;
        // The header still announces a full second, about 32000 bytes, but only about half are
        // there: that is an error, not a shorter result.
        QTest::newRow("cut inside the samples") << wav.left(wav.size() / 2) << true;
        // The four 0xff bytes are the RIFF size field, claiming nearly 4 GB.
        QTest::newRow("random bytes after a RIFF tag") << QByteArray("RIFF\xff\xff\xff\xffWAVEjunkjunkjunk") << true;
        // 916 bytes whose FLAC header claims 2.9 GB of samples: refused for what it holds,
        // without setting aside memory for what it claims.
        QFile claims(QStringLiteral(SUSSO_SOURCE_DIR "/tests/fixtures/engines/flac-claims-hours.flac"));
        QVERIFY(claims.open(QIODevice::ReadOnly));
        QTest::newRow("a FLAC header that claims hours") << claims.readAll() << true;
    }

    void badFilesAreErrors() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        const QString file = path("bad.wav");
        // Every row uses the same name, so what an earlier row left must go, or "no such file"
        // would depend on the order of rows.
        QFile::remove(file);
        if (exists) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // The lambda limits the cap to the decoding: it is lifted on return, before the checks and
        // QTest's own reporting need memory. 512 MB is well under the 2.9 GB one row claims, so
        // setting that aside would fail.
        const auto decoded = [&] {
            AddressSpaceCap cap(512);
            return AudioPCMDecoder::monoFloat(file, 16000);
        }();
        QVERIFY(!decoded);
        QCOMPARE(decoded.error().domain, QStringLiteral("Susso.AudioFile"));
        // The message names the file alone, without its directory.
        QVERIFY(decoded.error().message.startsWith(QStringLiteral("Couldn't read the audio file “bad.wav”: ")));
    }

    void messages() {
        // Whole rates are written with one decimal, so 44100 reads "44100.0".
        QCOMPARE(AudioPCMDecoder::converterUnavailableError(44100, 1, 16000, 1).message,
                 QStringLiteral("No audio converter from 44100.0 Hz / 1ch to 16000.0 Hz / 1ch."));
        QCOMPARE(AudioPCMDecoder::formatRate(22050.5), QStringLiteral("22050.5"));
        QCOMPARE(AudioPCMDecoder::unsupportedTargetFormatError().message,
                 QStringLiteral("Couldn't build the 16 kHz mono target format."));
        QCOMPARE(AudioPCMDecoder::bufferAllocationFailedError().message,
                 QStringLiteral("Couldn't allocate an audio buffer for conversion."));
    }
};

QTEST_GUILESS_MAIN(AudioDecoderTest)
#include "test_audio_decoder.moc"
