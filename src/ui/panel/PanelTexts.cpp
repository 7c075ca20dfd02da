/*
 * Turns a session's state into the words on the panel: status line, engine label, hint, clock and
 * collapsed line. The functions keep no state, so the caller passes in what they depend on. Fixed
 * wording goes through the PanelTexts translation context, except for four engine names that read
 * the same in every language.
 */
#include "ui/panel/PanelTexts.h"
#include <QCoreApplication>

namespace PanelTexts {

QString statusText(Status status, const QString& errorText, bool hasCopyable) {
    switch (status) {
    case Status::recording: return QCoreApplication::translate("PanelTexts", "Listening");
    case Status::transcribing: return QCoreApplication::translate("PanelTexts", "Writing it down");
    case Status::error: return errorText;
    case Status::idle: break;
    }
    return hasCopyable ? QCoreApplication::translate("PanelTexts", "Done") : QCoreApplication::translate("PanelTexts", "Ready");
}

QString elapsed(qint64 seconds) {
    seconds = std::max<qint64>(seconds, 0);
    // 3725 seconds splits into 62 and 5 and reads "62:05": there is no hours part, and the field
    // width of 2 pads the seconds with a zero.
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString shortName(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: return QCoreApplication::translate("PanelTexts", "System speech");
    case TranscriptionEngineKind::whisperLarge: return QStringLiteral("Whisper turbo");
    case TranscriptionEngineKind::whisperLocal: return QStringLiteral("Whisper small.en");
    case TranscriptionEngineKind::scribe: return QStringLiteral("Scribe");
    case TranscriptionEngineKind::whisperCloud: return QStringLiteral("OpenAI Whisper");
    case TranscriptionEngineKind::ownServer: return QCoreApplication::translate("PanelTexts", "Your server");
    }
    return {};
}

QString engineLabel(bool isLive, TranscriptionEngineKind chosen, const QString& lastEngineName) {
    // Live with the system recogniser chosen falls through as well, so the arrow does not lead
    // from that engine to itself.
    if (isLive && chosen != TranscriptionEngineKind::systemSpeech)
        return QCoreApplication::translate("PanelTexts", "System speech → %1").arg(shortName(chosen));
    return lastEngineName;
}

QString hint(Status status, const QString& listenShortcut) {
    if (status == Status::transcribing) return QCoreApplication::translate("PanelTexts", "Writing it down…");
    if (status == Status::recording) return QCoreApplication::translate("PanelTexts", "Listening. Speak, then tap the bot again.");
    if (listenShortcut.isEmpty()) return QCoreApplication::translate("PanelTexts", "Tap the bot, then speak.");
    return QCoreApplication::translate("PanelTexts", "Tap the bot or press %1, then speak.").arg(listenShortcut);
}

QString latestLine(const QString& transcript) {
    const QString trimmed = transcript.trimmed();
    if (trimmed.size() <= 120) return trimmed;
    QString tail = trimmed.right(120);
    // The cut counts UTF-16 units and can split a surrogate pair; dropping the orphaned second
    // half leaves 119 units instead of a broken first character.
    if (tail.front().isLowSurrogate()) tail.remove(0, 1);
    return tail;
}

}  // namespace PanelTexts
