// Decoding audio files to 16 kHz mono floats.
#include "engines/AudioPCMDecoder.h"
#include "support/engines/AudioFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

class AudioDecoderTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }

private slots:
    void mono16kIsReturnedUnchanged() {
        const auto samples = AudioFixtures::tone(0.5, 16000, 1);
        QVERIFY(AudioFixtures::writeWav(path("mono.wav"), 16000, 1, samples));
        auto decoded = AudioPCMDecoder::monoFloat(path("mono.wav"), 16000);
        QVERIFY(decoded);
        QCOMPARE(decoded->size(), samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) QCOMPARE((*decoded)[i], float(samples[i]) / 32768.0f);
    }

    void channelsAreAveraged() {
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
        QVERIFY2(std::abs(double(decoded->size()) - 16000.0) <= 2.0, qPrintable(QString::number(decoded->size())));
        // A 300 Hz tone survives resampling: its peak stays near a quarter of full scale.
        const float peak = *std::max_element(decoded->begin() + 1000, decoded->end() - 1000);
        QVERIFY(peak > 0.24f && peak < 0.26f);
    }

    void otherFormatsThroughLibsndfile() {
        QVERIFY(AudioFixtures::writeWav(path("source.wav"), 44100, 1, AudioFixtures::tone(1.0, 44100, 1)));
        QCOMPARE(QProcess::execute("sox", {path("source.wav"), path("tone.flac")}), 0);
        auto decoded = AudioPCMDecoder::monoFloat(path("tone.flac"), 16000);
        QVERIFY(decoded);
        QVERIFY(std::abs(double(decoded->size()) - 16000.0) <= 2.0);
    }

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
            AudioFixtures::writeWav(path("whole.wav"), 16000, 1, AudioFixtures::tone(1.0, 16000, 1));
            QFile f(path("whole.wav"));
            f.open(QIODevice::ReadOnly);
            wav = f.readAll();
        }
        QTest::newRow("no such file") << QByteArray() << false;
        QTest::newRow("zero bytes") << QByteArray() << true;
        QTest::newRow("text") << QByteArray("this is not audio\n") << true;
        QTest::newRow("header only, cut") << wav.left(30) << true;
        QTest::newRow("cut inside the samples") << wav.left(wav.size() / 2) << true;
        QTest::newRow("random bytes after a RIFF tag") << QByteArray("RIFF\xff\xff\xff\xffWAVEjunkjunkjunk") << true;
    }

    void badFilesAreErrors() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        const QString file = path("bad.wav");
        QFile::remove(file);
        if (exists) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        auto decoded = AudioPCMDecoder::monoFloat(file, 16000);
        QVERIFY(!decoded);
        QCOMPARE(decoded.error().domain, QStringLiteral("Susso.AudioFile"));
        QVERIFY(decoded.error().message.startsWith(QStringLiteral("Couldn't read the audio file “bad.wav”: ")));
    }

    void messages() {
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
