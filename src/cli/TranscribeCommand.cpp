/*
 * Transcribes audio files from the command line and prints their text. runTranscribeCommand reads
 * the arguments first, so a mistake ends in usage() before any service is set up. It then builds
 * the engines and the word pipeline as locals and blocks on transcribeAll, which takes the files
 * one after another. A file that fails is reported on standard error and turns the exit status to
 * 1, while the later files still run. Wrong usage gives 2.
 */
#include "cli/TranscribeCommand.h"

#include "engines/TranscriptionEngineRegistry.h"
#include "engines/TranscriptionSettings.h"
#include "engines/WhisperCore.h"
#include "app/ProcessBindings.h"
#include "platform/linux/LinuxPlatform.h"
#include "services/APIKeys.h"
#include "services/NetworkMonitor.h"
#include "text/TextCleaner.h"
#include "text/WordPipeline.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QTextStream>

namespace {

// The usage, on standard output when asked for with --help and after the problem otherwise.
int usage(const QString& problem) {
    // An empty problem means help was asked for, so the text goes to standard output and can be
    // piped.
    QTextStream out(problem.isEmpty() ? stdout : stderr);
    if (!problem.isEmpty()) out << "susso transcribe: " << problem << '\n';
    QStringList ids;
    for (auto kind : EngineKind::allCases()) ids << EngineKind::commandName(kind);
    out << "Usage: susso transcribe [--engine ID] [--language CODE] [--raw] FILE…\n"
        << "  --engine ID       one of " << ids.join(QStringLiteral(", "))
        << " (default: the engine a dictation would use)\n"
        << "  --language CODE   a language code such as en, or auto (default: the language setting)\n"
        << "  --raw             the engine's words as it wrote them, without your replacements,\n"
        << "                    formatting or tidying\n";
    // The status for wrong usage; the --help branch ignores it and returns 0 itself.
    return 2;
}

// `words` is null for the engine's words as they are.
QCoro::Task<int> transcribeAll(const TranscriptionSettings& selection, const WordPipeline* words,
                               std::optional<TranscriptionEngineKind> kind, QString language, QStringList files) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    int status = 0;
    for (const QString& file : files) {
        // Resolved afresh for each file, as a dictation would.
        TranscriptionEngine* engine = kind ? selection.engines().engine(*kind)
                                           : selection.resolve(TranscriptionContext::dictate);
        if (!engine) {
            err << EngineKind::displayName(*kind) << " isn't available on this computer.\n";
            co_return 1;
        }
        auto transcribing = engine->transcribe(file, language);
        auto text = co_await std::move(transcribing);
        if (text && words) {
            // The pipeline is told which engine produced the words; with --raw, words is null and
            // this step is skipped.
            auto shaping = words->process(*text, engine->id());
            QString shaped = co_await std::move(shaping);
            *text = std::move(shaped);
        }
        if (text) {
            out << *text << '\n';
            // Flushed per file, so a finished text shows while the next file is still being
            // transcribed.
            out.flush();
        } else {
            err << text.error().message << '\n';
            err.flush();
            // Stays 1 even if later files succeed: with three files and a failure in the second,
            // two texts are printed and the command returns 1.
            status = 1;
        }
    }
    co_return status;
}

}  // namespace

// Expects the arguments after the command's name. Options and files may be mixed: "a.wav --raw
// b.wav" gives raw and both files, in that order. When an option is repeated, the last value
// counts.
int runTranscribeCommand(const QStringList& args) {
    std::optional<TranscriptionEngineKind> kind;
    QString language;
    QStringList files;
    bool raw = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--engine" || arg == u"--language") {
            if (i + 1 >= args.size()) return usage(arg + QStringLiteral(" needs a value"));
            // Steps past the value, so the loop does not read it again as a file or an option.
            const QString value = args[++i];
            if (arg == u"--language") {
                language = value;
                continue;
            }
            kind = EngineKind::fromCommandName(value);
            if (!kind) return usage(QStringLiteral("there is no engine \"%1\"").arg(value));
        } else if (arg == u"--raw") {
            raw = true;
        } else if (arg == u"--help" || arg == u"-h") {
            usage({});
            return 0;
        } else if (arg.startsWith(u'-') && arg != u"-") {
            return usage(QStringLiteral("unknown option %1").arg(arg));
        } else {
            files << arg;
        }
    }
    if (files.isEmpty()) return usage(QStringLiteral("name at least one audio file"));

    // The keyring may be absent here (no desktop session); that only means no cloud keys.
    QLoggingCategory::setFilterRules(QStringLiteral("com.orvane.susso.keychain.warning=false"));
    const platform::Desktop desktop = linuxDesktop();
    bindProcessWideServices(desktop);
    // Null means --language was not given; only then does the stored setting decide.
    if (language.isNull()) language = TranscriptionSettings::language();
    // The command's own engines, picked from as the app picks.
    NetworkMonitor network(desktop.routeWatcher);
    // Each object from here on is handed to a later one, so the order of declaration matters:
    // destruction runs backwards and removes the users before what they use.
    KeyNotifier keySaves;
    const APIKeys keys(desktop.secrets, keySaves);
    WhisperCore whisper;
    TranscriptionEngineRegistry engines(whisper, desktop.recognizer.get(), keys);
    const TranscriptionSettings selection(engines, network);
    const TextCleaner tidy(keys);
    const WordPipeline words(tidy);
    // Runs an event loop until the coroutine ends. That keeps selection and words alive for it,
    // since it holds them by reference and pointer; kind, language and files are copied into its
    // frame.
    return QCoro::waitFor(transcribeAll(selection, raw ? nullptr : &words, kind, language, files));
}
