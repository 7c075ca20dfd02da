/*
 * Turns the listen mode kept in Settings as text into what the app acts on: a mode, the wait
 * between chunk cuts and the sentences shown with the choices. fromStoredValue reads the text
 * back, effective replaces a live choice that can't run, and chunkInterval gives seconds for the
 * same stored choice. No state is kept here: the stored text and the recogniser's readiness are
 * read again at each call, so an answer can change while the app runs.
 */
#include "listening/ListenMode.h"

#include "core/Settings.h"
#include "engines/SystemSpeechEngine.h"
#include "engines/TranscriptionSettings.h"
#include "platform/SpeechRecognizer.h"
#include <QCoreApplication>

namespace ListenModes {

const QList<ListenMode>& allCases() {
    // Built once, at the first call. fromStoredValue searches this list, so a mode left out here
    // could be stored but not read back.
    static const QList<ListenMode> all{ListenMode::live, ListenMode::every5, ListenMode::every10, ListenMode::every20,
                                       ListenMode::onStop};
    return all;
}

// These texts are what Settings holds between runs. Changing one makes a choice already stored
// under the old text read as unknown, which effective treats like live.
QString storedValue(ListenMode mode) {
    switch (mode) {
    case ListenMode::live: return QStringLiteral("live");
    case ListenMode::every5: return QStringLiteral("5");
    case ListenMode::every10: return QStringLiteral("10");
    case ListenMode::every20: return QStringLiteral("20");
    case ListenMode::onStop: return QStringLiteral("stop");
    }
    return {};
}

std::optional<ListenMode> fromStoredValue(const QString& value) {
    // Searching with storedValue keeps reading and writing in step without a second table: "10"
    // gives every10, while "15" or an empty text gives nothing.
    for (ListenMode mode : allCases())
        if (storedValue(mode) == value) return mode;
    return std::nullopt;
}

QString label(ListenMode mode) {
    switch (mode) {
    case ListenMode::live: return QCoreApplication::translate("ListenMode", "As I speak");
    case ListenMode::every5: return QCoreApplication::translate("ListenMode", "Every 5 seconds");
    case ListenMode::every10: return QCoreApplication::translate("ListenMode", "Every 10 seconds");
    case ListenMode::every20: return QCoreApplication::translate("ListenMode", "Every 20 seconds");
    case ListenMode::onStop: return QCoreApplication::translate("ListenMode", "When I stop");
    }
    return {};
}

QString note(ListenMode mode) {
    switch (mode) {
    case ListenMode::live: return {};
    case ListenMode::every5: return QCoreApplication::translate("ListenMode", "Quickest of the chunked modes; more work per minute.");
    case ListenMode::every10: return QCoreApplication::translate("ListenMode", "A good balance.");
    case ListenMode::every20: return QCoreApplication::translate("ListenMode", "Longer chunks read better, arrive slower.");
    case ListenMode::onStop: return QCoreApplication::translate("ListenMode", "Nothing until you stop, then one clean pass.");
    }
    return {};
}

LiveSupport liveSupport(const SystemSpeechEngine* speech) {
    if (!speech) return LiveSupport::noRecogniser;
    // The null check above must come first, as both questions are put to the engine itself. A
    // supported language whose model isn't installed still counts as noLanguageFiles.
    return speech->localeSupported() && speech->isModelInstalled() ? LiveSupport::ready : LiveSupport::noLanguageFiles;
}

bool liveCanRun(const SystemSpeechEngine* speech) { return liveSupport(speech) == LiveSupport::ready; }

ListenMode effective(const QString& stored, bool liveCanRun) {
    const auto mode = fromStoredValue(stored);
    // A chunked choice stands whatever live can do: "20" gives every20 even with liveCanRun false.
    // Absent, unknown and live texts fall through, so an empty text gives live when it can run and
    // every10 when it can't.
    if (mode && *mode != ListenMode::live) return *mode;
    return liveCanRun ? ListenMode::live : ListenMode::every10;
}

ListenMode effective(const SystemSpeechEngine* speech) {
    return effective(Settings::stringValue(QString::fromLatin1(key)), liveCanRun(speech));
}

QString liveNote(LiveSupport support, TranscriptionEngineKind chosen) {
    switch (support) {
    case LiveSupport::noRecogniser: return QCoreApplication::translate("ListenMode", "Live needs System speech. On this computer: every 10 seconds.");
    case LiveSupport::noLanguageFiles:
        return QCoreApplication::translate("ListenMode", "Live needs System speech — download its language files above. Until then: every 10 seconds.");
    // The two cases above name the 10-second fallback that effective picks for them; ready alone
    // goes on to the notes about live itself.
    case LiveSupport::ready: break;
    }
    if (chosen != TranscriptionEngineKind::systemSpeech)
        return QCoreApplication::translate("ListenMode", "System speech shows the words as you talk; %1 transcribes the take when you stop.")
            .arg(EngineKind::displayName(chosen));
    return QCoreApplication::translate("ListenMode", "Live, with System speech. The words settle as you talk.");
}

QString liveNote(const SystemSpeechEngine* speech) {
    return liveNote(liveSupport(speech), TranscriptionSettings::defaultEngine());
}

void setCurrent(ListenMode mode) { Settings::setValue(QString::fromLatin1(key), storedValue(mode)); }

double chunkInterval(const SystemSpeechEngine* speech) {
    // An absent or unknown text counts as live here too, in line with effective.
    switch (fromStoredValue(Settings::stringValue(QString::fromLatin1(key))).value_or(ListenMode::live)) {
    case ListenMode::every5: return 5;
    case ListenMode::every10: return 10;
    case ListenMode::every20: return 20;
    case ListenMode::onStop: return onStopInterval;
    case ListenMode::live: break;
    }
    // A live choice records in chunks only when live listening could not start: then one chunk
    // until the stop where live can run, else the every-10-seconds fallback.
    return liveCanRun(speech) ? onStopInterval : 10;
}

}  // namespace ListenModes
