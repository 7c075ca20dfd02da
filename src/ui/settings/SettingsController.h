#pragma once

#include "core/Error.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class Autostart;
class APIKeys;
class KeyState;
class SystemSpeechEngine;

// The state behind the settings window: every value it shows, read afresh each time the window
// opens, and written through at once when the user changes it. What the window needs from the
// hub (the bot, the autostart entry, typing, the update check, the hotkey recorders) comes in
// through setters and goes out through signals; the keys are saved through `apiKeys`, whether
// each is set is read from `keys`, and `speech` (null where the platform has no recogniser) says
// whether live listening can run. Those three must outlive it.
class SettingsController : public QObject {
    Q_OBJECT
    // The engine picker's choice, as a stored identifier.
    Q_PROPERTY(QString engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QStringList listenModeLabels READ listenModeLabels CONSTANT)
    Q_PROPERTY(int listenModeIndex READ listenModeIndex WRITE setListenModeIndex NOTIFY listenModeIndexChanged)
    Q_PROPERTY(QString listenNote READ listenNote NOTIFY listenNoteChanged)
    Q_PROPERTY(bool listenNoteWarning READ listenNoteWarning NOTIFY listenNoteChanged)
    // 0 "English" ("en"), 1 "Detect automatically" ("auto").
    Q_PROPERTY(int languageIndex READ languageIndex WRITE setLanguageIndex NOTIFY languageIndexChanged)
    Q_PROPERTY(bool tidy READ tidy WRITE setTidy NOTIFY tidyChanged)
    Q_PROPERTY(bool tidyEnabled READ tidyEnabled NOTIFY tidyEnabledChanged)
    Q_PROPERTY(QString tidyCaption READ tidyCaption NOTIFY tidyEnabledChanged)
    // The rewrite can ask its model (OpenAI's key, or the user's server set); else why not.
    Q_PROPERTY(bool rewriteReady READ rewriteReady NOTIFY tidyEnabledChanged)
    Q_PROPERTY(QString rewriteNote READ rewriteNote NOTIFY tidyEnabledChanged)
    Q_PROPERTY(bool elevenLabsSaved READ elevenLabsSaved NOTIFY keysChanged)
    Q_PROPERTY(bool openAISaved READ openAISaved NOTIFY keysChanged)
    Q_PROPERTY(bool elevenLabsFailed READ elevenLabsFailed NOTIFY keyFailedChanged)
    Q_PROPERTY(bool openAIFailed READ openAIFailed NOTIFY keyFailedChanged)
    Q_PROPERTY(bool botVisible READ botVisible WRITE setBotVisible NOTIFY botVisibleChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(QString loginError READ loginError NOTIFY loginErrorChanged)
    Q_PROPERTY(bool accessibilityTrusted READ accessibilityTrusted NOTIFY accessibilityTrustedChanged)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY updatesChanged)
    Q_PROPERTY(QString updateStatus READ updateStatus NOTIFY updatesChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    // One recorder per hotkey, in the order of the rows: listen, panel, dictate, rewrite, paste
    // the last transcript.
    Q_PROPERTY(QList<QObject*> hotkeys READ hotkeys CONSTANT)

public:
    enum Key { elevenLabs, openAI };
    Q_ENUM(Key)

    // What the window shows that it does not keep: the app's version and build, and one
    // hotkey recorder per row.
    struct About {
        QString version;
        QString build;
        QList<QObject*> hotkeyRecorders;
    };

    SettingsController(About about, Autostart& autostart, KeyState& keys, APIKeys& apiKeys, SystemSpeechEngine* speech,
                       QObject* parent = nullptr);

    // Reads every value; the window calls this each time it opens.
    Q_INVOKABLE void reload();
    // State kept elsewhere, shown here; the root passes it on as it moves.
    void showBotVisible(bool visible);
    void showTypingAllowed(bool allowed);
    void showUpdates(bool canCheck, const QString& status);

    QString engine() const { return engine_; }
    void setEngine(const QString& identifier);
    QStringList listenModeLabels() const;
    int listenModeIndex() const { return listenModeIndex_; }
    void setListenModeIndex(int index);
    QString listenNote() const { return note_; }
    bool listenNoteWarning() const { return noteWarning_; }
    int languageIndex() const { return languageIndex_; }
    void setLanguageIndex(int index);
    bool tidy() const { return tidy_; }
    void setTidy(bool on);
    bool tidyEnabled() const;
    QString tidyCaption() const;
    bool rewriteReady() const;
    QString rewriteNote() const;
    // Where the rewrite and the tidy pass send their prompts has moved (Settings ▸ Rewrite).
    void showChatRouteMoved() { emit tidyEnabledChanged(); }

    bool elevenLabsSaved() const;
    bool openAISaved() const;
    bool elevenLabsFailed() const { return failed_[elevenLabs]; }
    bool openAIFailed() const { return failed_[openAI]; }
    // Saves the draft of a key field; answers whether the field should clear. A draft of
    // nothing but spaces does nothing.
    Q_INVOKABLE bool saveKey(int key, const QString& draft);
    Q_INVOKABLE void removeKey(int key);
    Q_INVOKABLE static bool canSave(const QString& draft) { return !draft.trimmed().isEmpty(); }

    bool botVisible() const { return botVisible_; }
    void setBotVisible(bool visible);
    bool launchAtLogin() const { return launchAtLogin_; }
    void setLaunchAtLogin(bool on);
    QString loginError() const { return loginError_; }

    bool accessibilityTrusted() const { return accessibilityTrusted_; }
    Q_INVOKABLE void allowTyping();
    bool canCheckForUpdates() const { return canCheckForUpdates_; }
    QString updateStatus() const { return updateStatus_; }
    Q_INVOKABLE void checkForUpdates();
    // The other windows, reached from here where no tray icon offers them.
    Q_INVOKABLE void openHistory() { emit historyRequested(); }
    Q_INVOKABLE void openTranscript() { emit transcriptRequested(); }
    QString versionText() const;
    QList<QObject*> hotkeys() const { return about_.hotkeyRecorders; }

signals:
    void engineChanged();
    void listenModeIndexChanged();
    void listenNoteChanged();
    void languageIndexChanged();
    void tidyChanged();
    void tidyEnabledChanged();
    void keysChanged();
    void keyFailedChanged();
    void botVisibleChanged();
    void launchAtLoginChanged();
    void loginErrorChanged();
    void accessibilityTrustedChanged();
    void updatesChanged();
    // What the user asked of the rest of the app.
    void botVisibilityChosen(bool visible);
    void allowTypingRequested();
    void updateCheckRequested();
    void historyRequested();
    void transcriptRequested();

private:
    void refreshNote();
    void setFailed(int key, bool failed);
    void setLoginError(const QString& text);
    void setLaunchAtLoginShown(bool on);

    About about_;
    Autostart& autostart_;
    KeyState& keys_;
    APIKeys& apiKeys_;
    SystemSpeechEngine* speech_;
    QString engine_;
    int listenModeIndex_ = 0;
    QString note_;
    bool noteWarning_ = false;
    int languageIndex_ = 0;
    bool tidy_ = false;
    bool failed_[2] = {false, false};
    bool botVisible_ = true;
    bool launchAtLogin_ = false;
    QString loginError_;
    bool accessibilityTrusted_ = true;
    bool canCheckForUpdates_ = false;
    QString updateStatus_;
};
