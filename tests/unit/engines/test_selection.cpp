// Engine selection, the machine's recommendation and the chat-model preference lists.
#include "engines/MachineProfile.h"
#include "engines/ModelRegistry.h"
#include "engines/TranscriptionEngineRegistry.h"
#include "engines/TranscriptionSettings.h"
#include "engines/LargeOnDeviceWhisperEngine.h"
#include "services/APIKeys.h"
#include "support/engines/EngineGraph.h"
#include "support/engines/EngineTestHome.h"

#include <QtTest>

namespace {

// These tests check which engine answers for each use of speech, what the machine's recommendation
// is, and which chat model is taken from a preference list. The table for pick works on fakes like
// this one, whose readiness is set by hand, and passes everything the choice depends on in one
// Inputs value. The slots on stored choices and on the real registry go through Settings instead,
// where a value written in one step is what the next step reads, so their order matters. The
// engines are compared by id only; no audio is transcribed.
struct FakeEngine : TranscriptionEngine {
    TranscriptionEngineKind kind;
    bool available = false;
    explicit FakeEngine(TranscriptionEngineKind k) : kind(k) {}
    bool isAvailable() const override { return available; }
    QCoro::Task<Result<QString>> transcribe(QString, QString) override { co_return QString(); }
    TranscriptionEngineKind id() const override { return kind; }
};

// The identifier must be one that EngineKind knows, since the optional is dereferenced without a
// check.
TranscriptionEngineKind kindOf(const char* id) { return *EngineKind::fromIdentifier(QString::fromLatin1(id)); }

}  // namespace

class SelectionTest : public QObject {
    Q_OBJECT
    EngineTestHome home;

private slots:
    // Each row lists the identifiers of the engines that are ready, and expects three results, one
    // per context.
    void pick_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("ready");
        QTest::addColumn<bool>("autoPick");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("systemSpeech");  // the platform has a system recogniser
        QTest::addColumn<QStringList>("expected");  // listen, dictate, rewrite

        // Auto-pick moves only dictation to the local engine; listening and rewriting stay with
        // the cloud engine that was picked.
        QTest::newRow("cloud pick, small.en ready: dictation goes local")
            << "scribe" << QStringList{"scribe", "whisper-local"} << true << true << true
            << QStringList{"scribe", "whisper-local", "scribe"};
        QTest::newRow("same without auto-pick")
            << "scribe" << QStringList{"scribe", "whisper-local"} << false << true << true
            << QStringList{"scribe", "scribe", "scribe"};
        // With nothing local to turn to, the pick stands even though the machine is offline.
        QTest::newRow("offline, cloud pick, nothing local")
            << "whisper-cloud" << QStringList{"whisper-cloud"} << true << false << true
            << QStringList{"whisper-cloud", "whisper-cloud", "whisper-cloud"};
        // Offline, a ready local engine takes over all three contexts, where online it would take
        // only dictation.
        QTest::newRow("offline, cloud pick, turbo installed")
            << "whisper-cloud" << QStringList{"whisper-cloud", "whisperkit-turbo"} << true << false << true
            << QStringList{"whisperkit-turbo", "whisperkit-turbo", "whisperkit-turbo"};
        QTest::newRow("turbo picked but missing: first ready in kind order")
            << "whisperkit-turbo" << QStringList{"whisper-cloud"} << true << true << true
            << QStringList{"whisper-cloud", "whisper-cloud", "whisper-cloud"};
        // The answer is never empty: with nothing ready the pick itself comes back, so there is
        // still an engine to name.
        QTest::newRow("nothing ready: the pick itself")
            << "whisper-local" << QStringList{} << true << true << true
            << QStringList{"whisper-local", "whisper-local", "whisper-local"};
        QTest::newRow("dictation prefers system speech among ready locals")
            << "whisper-cloud" << QStringList{"whisper-cloud", "apple-speech", "whisper-local"} << true << true << true
            << QStringList{"whisper-cloud", "apple-speech", "whisper-cloud"};
        // Dictation's preference for system speech applies only when the pick has to be replaced.
        // A pick that is local and ready is kept.
        QTest::newRow("a ready local pick beats earlier locals")
            << "whisper-local" << QStringList{"apple-speech", "whisper-local"} << true << true << true
            << QStringList{"whisper-local", "whisper-local", "whisper-local"};
        // The fake for system speech is marked ready, yet it must not be found, as this platform
        // does not support it. That leaves no engine ready and no pick to return to, so scribe
        // stands in.
        QTest::newRow("no system recogniser: skipped everywhere, pick absent falls to scribe")
            << "apple-speech" << QStringList{"apple-speech"} << true << true << false
            << QStringList{"scribe", "scribe", "scribe"};
    }

    void pick() {
        QFETCH(QString, chosen);
        QFETCH(QStringList, ready);
        QFETCH(bool, autoPick);
        QFETCH(bool, online);
        QFETCH(bool, systemSpeech);
        QFETCH(QStringList, expected);

        // One fake per kind, in the order of allCases. The lookup below turns a kind into an index
        // by that same order, so the two must not drift apart.
        std::vector<std::unique_ptr<FakeEngine>> engines;
        for (auto kind : EngineKind::allCases()) {
            engines.push_back(std::make_unique<FakeEngine>(kind));
            engines.back()->available = ready.contains(EngineKind::identifier(kind));
        }
        QList<TranscriptionEngineKind> supported = EngineKind::allCases();
        // The supported list and the lookup have to agree: the kind is taken out here and answered
        // with nullptr there.
        if (!systemSpeech) supported.removeAll(TranscriptionEngineKind::systemSpeech);
        // The lookup hands out plain pointers and captures the locals by reference, so inputs must
        // not be used after this slot's engines are gone.
        TranscriptionSettings::Inputs inputs{
            *EngineKind::fromIdentifier(chosen), supported,
            [&](TranscriptionEngineKind kind) -> TranscriptionEngine* {
                if (kind == TranscriptionEngineKind::systemSpeech && !systemSpeech) return nullptr;
                return engines[std::size_t(EngineKind::allCases().indexOf(kind))].get();
            },
            autoPick, online};
        QStringList got;
        // The contexts run in the order the expected column is written in: listen, dictate,
        // rewrite.
        for (auto context : {TranscriptionContext::listen, TranscriptionContext::dictate, TranscriptionContext::rewrite})
            got << EngineKind::identifier(TranscriptionSettings::pick(context, inputs)->id());
        QCOMPARE(got, expected);
    }

    void storedChoice() {
        // The recommendation depends on the machine running the test, so it is computed rather
        // than written down as a fixed name.
        const auto recommended = MachineProfile::current().recommendedEngine();
        Settings::remove(QStringLiteral("transcriptionEngine"));
        QCOMPARE(TranscriptionSettings::defaultEngine(), recommended);
        // An identifier that no kind has is treated as no choice at all.
        Settings::setValue(QStringLiteral("transcriptionEngine"), QStringLiteral("no-such-engine"));
        QCOMPARE(TranscriptionSettings::defaultEngine(), recommended);
        // No system recogniser is installed in this program, so its identifier is not a valid choice.
        Settings::setValue(QStringLiteral("transcriptionEngine"), QStringLiteral("apple-speech"));
        QCOMPARE(TranscriptionSettings::defaultEngine(), recommended);
        // Falling back does not overwrite what is stored, so the choice is still there should the
        // system recogniser become available.
        QCOMPARE(Settings::stringValue(QStringLiteral("transcriptionEngine")), QStringLiteral("apple-speech"));
        TranscriptionSettings::setDefaultEngine(TranscriptionEngineKind::scribe);
        QCOMPARE(TranscriptionSettings::defaultEngine(), TranscriptionEngineKind::scribe);
        // Read before this test stores a value, to show that auto-pick is on by default.
        QVERIFY(TranscriptionSettings::autoPickLocalForPaste());
        Settings::setValue(QStringLiteral("autoPickLocalForPaste"), false);
        QVERIFY(!TranscriptionSettings::autoPickLocalForPaste());
    }

    void realRegistry() {
        // No keys, no model, no system recogniser in this program: nothing can hear.
        EngineGraph graph;
        APIKeys* apiKeys = &graph.keys;
        auto& registry = graph.engines;
        const TranscriptionSettings& selection = graph.selection;
        QVERIFY(!registry.engine(TranscriptionEngineKind::systemSpeech));
        // Unlike system speech, which the registry doesn't have at all, this engine exists but
        // isn't ready. Callers have to tell the two apart: a null pointer and an engine that says
        // no.
        QVERIFY(!registry.engine(TranscriptionEngineKind::whisperLarge)->isAvailable());
        Settings::setValue(QStringLiteral("transcriptionEngine"), QStringLiteral("whisper-local"));
        QVERIFY(!selection.anythingReady());
        // With nothing ready, resolve gives the stored choice, as pick does with the fakes.
        QCOMPARE(selection.resolve(TranscriptionContext::listen)->id(), TranscriptionEngineKind::whisperLocal);
        // A key alone makes the cloud engine ready, in the same registry and without rebuilding
        // it. The stored choice, whisper-local, still has no model, so dictation goes to the cloud
        // engine.
        QVERIFY(apiKeys->save(APIKeys::openAI, QStringLiteral("sk-test")));
        QVERIFY(selection.anythingReady());
        QCOMPARE(selection.resolve(TranscriptionContext::dictate)->id(), TranscriptionEngineKind::whisperCloud);
        apiKeys->save(APIKeys::openAI, QString());
    }

    void kinds() {
        for (auto kind : EngineKind::allCases())
            QCOMPARE(EngineKind::fromIdentifier(EngineKind::identifier(kind)), std::optional(kind));
        // Identifiers are matched with their case: "scribe" is known, "Scribe" is not.
        QVERIFY(!EngineKind::fromIdentifier(QStringLiteral("Scribe")));
        QCOMPARE(EngineKind::displayName(kindOf("apple-speech")), QStringLiteral("System speech"));
        QCOMPARE(EngineKind::blurb(kindOf("apple-speech")),
                 QStringLiteral("PocketSphinx, from your system's packages. No key, nothing to buy."));
    }

    // The rows pin down two conditions for whisperkit-turbo: at least four processors, and either
    // 24 GB of memory or a chip whose name has Max or Ultra as a word. All else gets
    // whisper-local.
    void recommendation_data() {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<double>("gib");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<unsigned>("cores");
        // The chip's name is enough here: 8 GB would not be.
        QTest::newRow("ends in a space and Max") << "Some CPU Max " << 8.0 << "whisperkit-turbo" << 8u;
        QTest::newRow("plain chip, 16 GB") << "AMD Ryzen 7 5800X" << 16.0 << "whisper-local" << 16u;
        QTest::newRow("plain chip, 8 GB: never system speech") << "AMD Ryzen 7 5800X" << 8.0 << "whisper-local" << 16u;
        QTest::newRow("plain chip, 24 GB") << "AMD Ryzen 7 5800X" << 24.0 << "whisperkit-turbo" << 16u;
        // Both limits at their lowest: 23.5 rounds up to 24, and four processors are just enough.
        // Machines report a little less memory than is fitted, hence the rounding.
        QTest::newRow("23.5 GiB rounds to 24") << "AMD Ryzen 7 5800X" << 23.5 << "whisperkit-turbo" << 4u;
        // "RyzenPro" is one word, so its ending does not count as a chip grade, and 8 GB does not
        // help either.
        QTest::newRow("Pro without a space before it") << "AMD RyzenPro 7" << 8.0 << "whisper-local" << 8u;
        QTest::newRow("ultra") << "Core Ultra 7 155H" << 8.0 << "whisperkit-turbo" << 16u;
        QTest::newRow("24 GB on two processors") << "Intel(R) Xeon(R) CPU" << 24.0 << "whisper-local" << 2u;
        // Neither 64 GB nor the Max name makes up for a processor too few.
        QTest::newRow("Max on three processors") << "Some CPU Max" << 64.0 << "whisper-local" << 3u;
    }

    void recommendation() {
        QFETCH(QString, chip);
        QFETCH(double, gib);
        QFETCH(QString, expected);
        QFETCH(unsigned, cores);
        // Memory is given in bytes: 23.5 times 2^30 is 25232932864. The multiplication is done in
        // double so that the half survives until the cast.
        const MachineProfile profile{chip, std::uint64_t(gib * double(1ull << 30)), true, cores};
        QCOMPARE(EngineKind::identifier(profile.recommendedEngine()), expected);
    }

    void profileText() {
        const MachineProfile profile{QStringLiteral("AMD Ryzen 7 5800X"), 16ull << 30, true};
        QCOMPARE(profile.summary(), QStringLiteral("AMD Ryzen 7 5800X \u00B7 16 GB"));
        // The value is taken from the "model name" line only, without the tab before the colon and
        // the space at the line's end.
        QCOMPARE(MachineProfile::chipFromCpuInfo("processor\t: 0\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz \nflags\t: x\n"),
                 QStringLiteral("Intel(R) Xeon(R) CPU @ 2.20GHz"));
        QCOMPARE(MachineProfile::chipFromCpuInfo("processor\t: 0\n"), QStringLiteral("Unknown processor"));
    }

    void firstUsable() {
        // Starts from a list with nothing missing, so that the first result is simply the first
        // candidate.
        Settings::remove(QStringLiteral("modelRegistry_missing"));
        QCOMPARE(ModelRegistry::firstUsable(ModelRegistry::rewriteCandidates()), QStringLiteral("gpt-5.4-mini"));
        // With the first candidate marked missing, rewriting moves on to its next one. Cleanup has
        // its own order, led by gpt-5.4-nano, and is not affected.
        Settings::setValue(QStringLiteral("modelRegistry_missing"), QStringList{"gpt-5.4-mini"});
        QCOMPARE(ModelRegistry::firstUsable(ModelRegistry::rewriteCandidates()), QStringLiteral("gpt-5.4"));
        QCOMPARE(ModelRegistry::firstUsable(ModelRegistry::cleanupCandidates()), QStringLiteral("gpt-5.4-nano"));
        // With every candidate missing, each list falls back to its first one instead of returning
        // nothing, so a caller always has a model name to try.
        Settings::setValue(QStringLiteral("modelRegistry_missing"), QStringList{"gpt-5.4-mini", "gpt-5.4", "gpt-5.4-nano"});
        QCOMPARE(ModelRegistry::firstUsable(ModelRegistry::rewriteCandidates()), QStringLiteral("gpt-5.4-mini"));
        QCOMPARE(ModelRegistry::firstUsable(ModelRegistry::cleanupCandidates()), QStringLiteral("gpt-5.4-nano"));
    }
};

QTEST_GUILESS_MAIN(SelectionTest)
#include "test_selection.moc"
