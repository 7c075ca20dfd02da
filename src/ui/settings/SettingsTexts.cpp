/*
 * Turns facts about the engines into the live listening note, and the version and build into one
 * line, keeping no state.
 */
#include "ui/settings/SettingsTexts.h"
#include <QCoreApplication>

namespace SettingsTexts {

// The first match wins, so a missing recogniser hides a missing model, and the chosen engine
// counts only once live can run.
Note liveNote(const LiveFacts& facts) {
    if (!facts.platformHasRecognizer)
        return {QCoreApplication::translate("SettingsTexts", "Live needs System speech. On this computer: every 10 seconds."), true};
    if (!facts.localeSupported || !facts.modelInstalled)
        return {QCoreApplication::translate("SettingsTexts", "Live needs System speech — download its language files above. Until then: every 10 seconds."),
                true};
    if (facts.selectedEngine != TranscriptionEngineKind::systemSpeech)
        return {QCoreApplication::translate("SettingsTexts", "System speech shows the words as you talk; %1 transcribes the take when you stop.")
                    .arg(EngineKind::displayName(facts.selectedEngine)),
                false};
    return {QCoreApplication::translate("SettingsTexts", "Live, with System speech. The words settle as you talk."), false};
}

QString versionText(const QString& version, const QString& build) {
    auto part = [](const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral("?") : text.trimmed(); };
    // One arg() call fills both places, so a "%2" inside the version isn't taken for a
    // placeholder. "0.1.0" with a blank build gives "Susso 0.1.0 (?)".
    return QStringLiteral("Susso %1 (%2)").arg(part(version), part(build));
}

}  // namespace SettingsTexts
