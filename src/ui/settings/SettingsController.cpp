/*
 * Keeps a copy of what the settings window shows and emits a change signal when a copy moves.
 * Edits go through the set methods, which compare with the copy, update it, write to the store or
 * service behind it and emit. reload() goes the other way, pulling stored values into the copies
 * without writing them back. Values owned elsewhere arrive through the show methods, which don't
 * report back. Key state, rewrite readiness and the tidy caption have no copy here: they are
 * worked out at each read, so the window learns of a change only through their signals.
 */
#include "ui/settings/SettingsController.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "text/ChatRoute.h"
#include "text/TextCleaner.h"
#include "engines/SystemSpeechEngine.h"
#include "engines/TranscriptionSettings.h"
#include "listening/ListenMode.h"
#include "services/APIKeys.h"
#include "services/Autostart.h"
#include "services/KeyState.h"
#include "ui/settings/SettingsTexts.h"

namespace {

const QString languageKey = QString::fromLatin1(TranscriptionSettings::languageKey);
const QString tidyKey = QString::fromLatin1(TextCleaner::enabledKey);

// Any value but openAI counts as ElevenLabs. setFailed() splits the same way, so a key's save and
// its failure flag stay together.
APIKeys::Kind kindOf(int key) { return key == SettingsController::openAI ? APIKeys::openAI : APIKeys::elevenLabs; }

}  // namespace

SettingsController::SettingsController(About about, Autostart& autostart, KeyState& keys, APIKeys& apiKeys,
                                       SystemSpeechEngine* speech, QObject* parent)
    : QObject(parent), about_(std::move(about)), autostart_(autostart), keys_(keys), apiKeys_(apiKeys), speech_(speech) {
    connect(&keys_, &KeyState::elevenLabsSetChanged, this, &SettingsController::keysChanged);
    // While no own server is in use, the OpenAI key also decides rewriteReady(), and with it
    // whether tidy can be switched on. The ElevenLabs key has no such effect, so its signal is
    // simply passed on.
    connect(&keys_, &KeyState::openAISetChanged, this, [this] {
        emit keysChanged();
        emit tidyEnabledChanged();
    });
    if (speech_) {
        connect(speech_, &SystemSpeechEngine::localeSupportedChanged, this, &SettingsController::refreshNote);
        connect(speech_, &ModelDownloadState::isModelInstalledChanged, this, &SettingsController::refreshNote);
    }
    // Nothing is read yet: the keyring and the login item are asked when the window opens,
    // not while the app starts.
}

void SettingsController::reload() {
    const QString engine = EngineKind::identifier(TranscriptionSettings::defaultEngine());
    if (engine != engine_) {
        engine_ = engine;
        emit engineChanged();
    }
    const auto stored = ListenModes::fromStoredValue(Settings::stringValue(QString::fromLatin1(ListenModes::key)));
    const int mode = int(ListenModes::allCases().indexOf(stored.value_or(ListenMode::live)));
    if (mode != listenModeIndex_) {
        listenModeIndex_ = mode;
        emit listenModeIndexChanged();
    }
    // Anything but "auto" shows as index 0; the stored value itself is left as it is.
    const int language = TranscriptionSettings::language() == QStringLiteral("auto") ? 1 : 0;
    if (language != languageIndex_) {
        languageIndex_ = language;
        emit languageIndexChanged();
    }
    const bool tidy = Settings::boolValue(tidyKey, false);
    if (tidy != tidy_) {
        tidy_ = tidy;
        emit tidyChanged();
        emit tidyEnabledChanged();
    }
    setLaunchAtLoginShown(autostart_.isEnabled());
    keys_.refresh();
    // Must follow the engine and listen mode steps above, since the note is built from engine_ and
    // listenModeIndex_.
    refreshNote();
    // The caption and the rewrite's readiness have no copy to compare with, so they are announced
    // at each reload even when nothing moved.
    emit tidyEnabledChanged();
    emit updatesChanged();
}

void SettingsController::setEngine(const QString& identifier) {
    const auto kind = EngineKind::fromIdentifier(identifier);
    // Unknown identifiers are dropped. The equality test also ends the round trip with the engine
    // picker, which follows engineChanged and calls back here; engine_ is therefore assigned
    // before the signal goes out.
    if (!kind || identifier == engine_) return;
    engine_ = identifier;
    TranscriptionSettings::setDefaultEngine(*kind);
    emit engineChanged();
    refreshNote();
}

QStringList SettingsController::listenModeLabels() const {
    QStringList labels;
    for (ListenMode mode : ListenModes::allCases()) labels << ListenModes::label(mode);
    return labels;
}

void SettingsController::setListenModeIndex(int index) {
    if (index == listenModeIndex_ || index < 0 || index >= ListenModes::allCases().size()) return;
    listenModeIndex_ = index;
    ListenModes::setCurrent(ListenModes::allCases()[index]);
    emit listenModeIndexChanged();
    refreshNote();
}

void SettingsController::refreshNote() {
    const ListenMode mode = ListenModes::allCases().value(listenModeIndex_, ListenMode::live);
    SettingsTexts::Note note;
    if (mode == ListenMode::live) {
        SettingsTexts::LiveFacts facts;
        facts.platformHasRecognizer = EngineKind::supportedHere().contains(TranscriptionEngineKind::systemSpeech);
        // A null speech_ makes both facts false, which leads to one of the warning notes.
        facts.localeSupported = speech_ && speech_->localeSupported();
        facts.modelInstalled = speech_ && speech_->isModelInstalled();
        facts.selectedEngine = EngineKind::fromIdentifier(engine_).value_or(TranscriptionEngineKind::whisperLocal);
        note = SettingsTexts::liveNote(facts);
    } else {
        note = {ListenModes::note(mode), false};
    }
    // Text and warning share one signal, so a change in either announces both. Repeated calls with
    // the same outcome end here.
    if (note.text == note_ && note.warning == noteWarning_) return;
    note_ = note.text;
    noteWarning_ = note.warning;
    emit listenNoteChanged();
}

void SettingsController::setLanguageIndex(int index) {
    if (index == languageIndex_ || index < 0 || index > 1) return;
    languageIndex_ = index;
    Settings::setValue(languageKey, index == 1 ? QStringLiteral("auto") : QStringLiteral("en"));
    emit languageIndexChanged();
    // Whether System speech can serve depends on the language.
    if (speech_) speech_->refreshAvailability();
}

void SettingsController::setTidy(bool on) {
    if (on == tidy_) return;
    // Only switching on needs the rewrite's model. A refused call leaves the copy and the store
    // alone and emits nothing.
    if (on && !tidyEnabled()) return;
    tidy_ = on;
    Settings::setValue(tidyKey, on);
    emit tidyChanged();
    // tidyEnabled() includes tidy_, so it can move with the switch: with no key and no server,
    // turning tidy off takes it from true to false, and tidy can't be turned on again until the
    // rewrite is ready.
    emit tidyEnabledChanged();
}

// With no model on this computer, the tidy pass needs the rewrite's model: the OpenAI key, or
// the user's server. It can always be switched off.
bool SettingsController::tidyEnabled() const { return tidy_ || rewriteReady(); }

QString SettingsController::tidyCaption() const {
    return ChatRoute::usesOwnServer() ? tr("Punctuation and filler words, using your server.")
                                      : tr("Punctuation and filler words, using your OpenAI key.");
}

bool SettingsController::rewriteReady() const {
    // With an own server in use the OpenAI key isn't consulted, so a saved key doesn't make up for
    // a server that isn't ready.
    return ChatRoute::usesOwnServer() ? ChatRoute::ready(apiKeys_) : keys_.openAISet();
}

QString SettingsController::rewriteNote() const {
    if (rewriteReady()) return {};
    return ChatRoute::usesOwnServer() ? tr("Needs your server, in Rewrite") : tr("Needs your OpenAI key");
}

bool SettingsController::elevenLabsSaved() const { return keys_.elevenLabsSet(); }
bool SettingsController::openAISaved() const { return keys_.openAISet(); }

void SettingsController::setFailed(int key, bool failed) {
    const int slot = key == openAI ? 1 : 0;
    if (failed_[slot] == failed) return;
    failed_[slot] = failed;
    emit keyFailedChanged();
}

// False has two causes: a blank draft, which touches neither the store nor the failure flag, and a
// failed save, which raises the flag.
bool SettingsController::saveKey(int key, const QString& draft) {
    if (!canSave(draft)) return false;
    const bool saved = apiKeys_.save(kindOf(key), draft);
    setFailed(key, !saved);
    keys_.refresh();
    return saved;
}

void SettingsController::removeKey(int key) {
    // An empty key stands for removal and goes straight to save(), since canSave() would turn it
    // down. A failed removal raises the same flag as a failed save.
    setFailed(key, !apiKeys_.save(kindOf(key), QString()));
    keys_.refresh();
}

void SettingsController::setBotVisible(bool visible) {
    if (visible == botVisible_) return;
    botVisible_ = visible;
    emit botVisibleChanged();
    // Marks this as the user's choice. showBotVisible() leaves this signal out, so a state passed
    // in from outside isn't sent back as a new request.
    emit botVisibilityChosen(visible);
}

void SettingsController::setLaunchAtLoginShown(bool on) {
    if (on == launchAtLogin_) return;
    launchAtLogin_ = on;
    emit launchAtLoginChanged();
}

void SettingsController::setLoginError(const QString& text) {
    if (text == loginError_) return;
    loginError_ = text;
    emit loginErrorChanged();
}

void SettingsController::setLaunchAtLogin(bool on) {
    if (on == launchAtLogin_) return;
    // The switch moves before the system is asked. If turning it on is refused and the entry is
    // still off, the copy goes false, true, false, with a signal for each move.
    setLaunchAtLoginShown(on);
    const Result<void> done = autostart_.setEnabled(on);
    if (done) {
        setLoginError({});
        qCDebug(appLog) << "login item" << (on ? "on" : "off");
        return;
    }
    setLoginError(tr("The system said no: %1").arg(done.error().message));
    // The switch shows what is really there.
    setLaunchAtLoginShown(autostart_.isEnabled());
}

void SettingsController::showBotVisible(bool visible) {
    if (visible == botVisible_) return;
    botVisible_ = visible;
    emit botVisibleChanged();
}

void SettingsController::showTypingAllowed(bool allowed) {
    if (allowed == accessibilityTrusted_) return;
    accessibilityTrusted_ = allowed;
    emit accessibilityTrustedChanged();
}

void SettingsController::allowTyping() { emit allowTypingRequested(); }

void SettingsController::showUpdates(bool canCheck, const QString& status) {
    if (canCheck == canCheckForUpdates_ && status == updateStatus_) return;
    canCheckForUpdates_ = canCheck;
    updateStatus_ = status;
    emit updatesChanged();
}

void SettingsController::checkForUpdates() {
    if (canCheckForUpdates_) emit updateCheckRequested();
}

QString SettingsController::versionText() const { return SettingsTexts::versionText(about_.version, about_.build); }
