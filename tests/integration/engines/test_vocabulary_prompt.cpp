// The user's words reach whisper.cpp as its initial prompt: through the on-device engine into
// whisper.cpp's own tokenizer during the run, and cut to whole words that fit its prompt budget.
#include "engines/SmallOnDeviceWhisperEngine.h"
#include "engines/Vocabulary.h"
#include "engines/WhisperCore.h"
#include "engines/WhisperModel.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/WhisperModelWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QtTest>
#include <whisper.h>

namespace {

// What whisper.cpp logged since the test last looked.
QMutex logMutex;
QStringList whisperLog;
void catchLog(ggml_log_level, const char* text, void*) {
    QMutexLocker lock(&logMutex);
    whisperLog.append(QString::fromUtf8(text));
}
QStringList takeLog() {
    QMutexLocker lock(&logMutex);
    return std::exchange(whisperLog, {});
}

// Names made of letters only, so that whisper.cpp's tokenizer takes each as one word.
QStringList names(int count) {
    QStringList out;
    for (int i = 0; i < count; ++i) out << QStringLiteral("Z") + QChar(u'a' + i / 26) + QChar(u'a' + i % 26);
    return out;
}

}  // namespace

class VocabularyPromptTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    QString speech;

    void setVocabulary(const QStringList& words) {
        Settings::setValue(QString::fromLatin1(Vocabulary::settingsKey), words.join(u'\n'));
    }

private slots:
    void initTestCase() {
        speech = home.path("tone.wav");
        QVERIFY(AudioFixtures::writeWav(speech, 16000, 1, AudioFixtures::tone(1.0, 16000, 1)));
    }

    void theWordsReachWhisperDuringTheRun() {
        WhisperCore core;
        SmallOnDeviceWhisperEngine engine(core);
        QVERIFY(QDir().mkpath(QFileInfo(engine.modelPath()).absolutePath()));
        // The model's vocabulary knows " Hello" and " world": any other word of a prompt is a
        // run of tokens it doesn't know, which its tokenizer reports.
        QVERIFY(WhisperModelWriter::write(engine.modelPath(), {}, {" Hello", " world", "."}));
        QCOMPARE(QCoro::waitFor(engine.transcribe(speech, QStringLiteral("en"))).value_or("failed"),
                 QStringLiteral("Hello world."));
        // The model is loaded (whisper.cpp's log is silenced then); from now on it is caught.
        whisper_log_set(catchLog, nullptr);
        takeLog();

        QCOMPARE(QCoro::waitFor(engine.transcribe(speech, QStringLiteral("en"))).value_or("failed"),
                 QStringLiteral("Hello world."));
        QVERIFY2(!takeLog().join(QString()).contains(QStringLiteral("unknown token")), "no list, no prompt");

        setVocabulary({QStringLiteral("Qwxz")});
        QCOMPARE(QCoro::waitFor(engine.transcribe(speech, QStringLiteral("en"))).value_or("failed"),
                 QStringLiteral("Hello world."));
        QVERIFY2(takeLog().join(QString()).contains(QStringLiteral("unknown token")), "the word went to whisper.cpp");
        Settings::remove(QString::fromLatin1(Vocabulary::settingsKey));

        // The words heard just before go the same way, for a recording that goes on from another.
        QCOMPARE(QCoro::waitFor(engine.transcribeAfter(speech, QStringLiteral("en"), QStringLiteral("Qwxz"))).value_or("failed"),
                 QStringLiteral("Hello world."));
        QVERIFY2(takeLog().join(QString()).contains(QStringLiteral("unknown token")), "the earlier words went to whisper.cpp");
    }

    // The earlier words follow the list, only their last ones.
    void theEarlierWordsFollowTheList() {
        QStringList said;
        for (int i = 1; i <= 60; ++i) said << QStringLiteral("w%1").arg(i);
        QCOMPARE(Vocabulary::prompt({QStringLiteral("Susso"), QStringLiteral("Anna Berg")}, said.join(u' ')),
                 QStringLiteral("Susso, Anna Berg, ") + said.mid(10).join(u' '));
        QCOMPARE(Vocabulary::prompt({}, QStringLiteral("  so  we went ")), QStringLiteral("so we went"));
        QCOMPARE(Vocabulary::prompt({QStringLiteral("Susso")}, QString()), QStringLiteral("Susso"));
    }

    void aLongListIsCutToWholeWordsWithinTheBudget() {
        // A model whose vocabulary holds every name (with its leading space) and the comma.
        const QStringList list = names(300);
        QStringList tokens{","};
        for (const QString& name : list) tokens << u' ' + name;
        WhisperModelWriter::Dims dims;
        dims.nAudioState = dims.nTextState = 320;
        const QString path = home.path("names.bin");
        QVERIFY(WhisperModelWriter::write(path, dims, tokens));
        auto model = WhisperModel::load(path);
        QVERIFY2(model, model ? "" : qPrintable(model.error().message));
        const int budget = (*model)->promptTokenBudget();
        QCOMPARE(budget, 223);

        const QString prompt = Vocabulary::prompt(list);
        QVERIFY((*model)->tokenCount(prompt) > budget);
        const QString kept = (*model)->promptWithinBudget(prompt);
        // The top of the list, whole names, as many as fit: each name after the first is a
        // comma and a name, two tokens; the first, with no space before it, is not in the
        // vocabulary and counts nothing.
        QVERIFY(prompt.startsWith(kept + QStringLiteral(", ")));
        QVERIFY((*model)->tokenCount(kept) <= budget);
        QVERIFY((*model)->tokenCount(prompt.left(kept.size() + 5)) > budget);
        QCOMPARE(kept.split(QStringLiteral(", ")).size(), 112);
        // A short prompt is left as it is.
        QCOMPARE((*model)->promptWithinBudget(QStringLiteral("Zaa, Zab")), QStringLiteral("Zaa, Zab"));
    }
};

QTEST_GUILESS_MAIN(VocabularyPromptTest)
#include "test_vocabulary_prompt.moc"
