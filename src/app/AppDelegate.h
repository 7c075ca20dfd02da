#pragma once

#include "dictation/HoldFlow.h"
#include "engines/EngineChoice.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class HistoryStore;
class SoundCues;
class HotkeyRegistry;
class KeyState;
class ModelRegistry;
class APIKeys;
class WordPipeline;
class TranscriptionEngineRegistry;
class TranscriptionSettings;
class TypingPermission;
class Updater;
class KeptRecordings;
struct PanelNotice;
class ListeningSession;
class PanelModel;
namespace platform {
struct Desktop;
}

// The hub. It runs the start-up sequence, keeps the panel's notices and the bot's visibility,
// and says with its signals what the windows should do; the composition root builds the
// windows and connects them (AppWindows). No window holds another, and the hub holds none.
class AppDelegate : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool botVisible READ botVisible WRITE setBotVisible NOTIFY botVisibleChanged)
    Q_PROPERTY(bool isAnythingListening READ isAnythingListening NOTIFY isAnythingListeningChanged)
    Q_PROPERTY(bool isTranscriberRecording READ isTranscriberRecording NOTIFY isAnythingListeningChanged)

public:
    // The listening session and the two hold flows, as far as they exist in this build.
    struct Flows {
        ListeningSession* transcriber = nullptr;
        HoldFlow* dictation = nullptr;
        HoldFlow* rewrite = nullptr;
        // Whether any engine supported here is ready to transcribe.
        const EngineChoice* engines = nullptr;
        // The cues as listening starts and stops; none: silent.
        SoundCues* cues = nullptr;
    };

    // The long-lived objects the hub reads and drives, made by the composition root.
    struct Collaborators {
        HistoryStore& history;
        TypingPermission& typing;
        HotkeyRegistry& hotkeys;
        Updater& updater;
        // The engines, the pick among them, the chat models the OpenAI key may use, and the
        // keys: whether each is set, and the keys themselves.
        TranscriptionEngineRegistry& engines;
        TranscriptionSettings& selection;
        ModelRegistry& models;
        KeyState& keys;
        const APIKeys& apiKeys;
        // What the words of recordings kept from earlier runs become for the user.
        const WordPipeline& words;
        // The desktop's services, for the clipboard.
        const platform::Desktop& desktop;
    };

    AppDelegate(Flows flows, Collaborators with, QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    void listen();
    bool botVisible() const { return botVisible_; }
    void setBotVisible(bool visible);
    QCoro::Task<void> copyTranscriptNow();
    bool isAnythingListening() const;
    bool isTranscriberRecording() const;

    void installHotkeys();
    void watchHoldErrors();
    void surfaceHoldErrors();
    // A hold flow's failure, with the way out its code asks for.
    void showHoldError(const QString& message, HoldFlow::ErrorCode code = HoldFlow::ErrorCode::none);
    // Shows a notice now, or after the one on show has been dealt with.
    void queueNotice(const PanelNotice& notice);

    void showPanel(bool takeFocus);
    void togglePanel();
    void showHistory();
    void showSettings();
    // A copy reached the clipboard: the bot acknowledges it.
    void acknowledgeCopy();
    // The first-run window has ended.
    void firstRunFinished();
    // A kept recording the panel's notice offers: sent to an engine, or thrown away.
    QCoro::Task<void> transcribeKeptRecording(QString path);
    void discardKeptRecording(const QString& path);

    PanelModel& panelModel() { return *panelModel_; }
    bool firstRunOpen() const { return firstRunOpen_; }

signals:
    void botVisibleChanged();
    void isAnythingListeningChanged();
    // For the log and the tests that drive the app from outside.
    void listenRequested();
    // What the windows should do.
    void panelRequested(bool takeFocus);
    void panelToggleRequested();
    void botShowRequested();
    void botHideRequested();
    void copyAcknowledged();
    void historyRequested();
    void settingsRequested();
    void firstRunRequested();

private:
    QCoro::Task<void> startListening();
    void restoreBotVisibility();
    void openFirstRunIfNeeded();
    void watchListeningState(QObject* source);
    void watchHistoryProblems();
    void offerNextKeptRecording();

    Flows flows_;
    Collaborators with_;
    std::unique_ptr<PanelModel> panelModel_;
    bool botVisible_ = true;
    bool firstRunOpen_ = false;
    bool wasListening_ = false;
    bool startingToListen_ = false;
    std::optional<QString> lastDictateError_;
    std::optional<QString> lastRewriteError_;
    QList<QMetaObject::Connection> holdWatch_;
    std::unique_ptr<KeptRecordings> keptRecordings_;
    QList<PanelNotice> queuedNotices_;
};
