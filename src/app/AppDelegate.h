#pragma once

#include "dictation/HoldFlow.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class FirstRunWindowController;
class HistoryStore;
class HotkeyRegistry;
class TypingPermission;
class Updater;
class KeptRecordings;
struct PanelNotice;
class ListeningSession;
class PanelModel;
class TranscriptPanelController;
namespace platform { struct Desktop; }

// The hub. It owns the long-lived controllers, runs the start-up sequence, and hands each
// window plain actions that call back here; no window holds another.
class AppDelegate : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool botVisible READ botVisible WRITE setBotVisible NOTIFY botVisibleChanged)
    Q_PROPERTY(bool isAnythingListening READ isAnythingListening NOTIFY isAnythingListeningChanged)
    Q_PROPERTY(bool isTranscriberRecording READ isTranscriberRecording NOTIFY isAnythingListeningChanged)

public:
    // What the hub does to the windows. The window controllers fill these in when they are
    // created; an action that is not there yet does nothing.
    struct WindowActions {
        std::function<void(bool takeFocus)> showPanel;
        std::function<void()> togglePanel;
        std::function<void()> showBot;
        std::function<void()> hideBot;
        std::function<void()> flashPress;
        std::function<void()> playCopyAck;
        std::function<void()> showHistory;
        std::function<void()> showSettings;
        std::function<void()> showFirstRun;
        // The bot window's frame while it is shown; the transcript panel opens beside it.
        std::function<std::optional<QRect>()> botFrame;
    };

    // The listening session and the two hold flows, as far as they exist in this build.
    struct Flows {
        ListeningSession* transcriber = nullptr;
        HoldFlow* dictation = nullptr;
        HoldFlow* rewrite = nullptr;
        // Whether any engine supported here is ready to transcribe.
        std::function<bool()> anythingReady;
        // Puts text at the cursor of the focused field the way dictation does (the onboarding's
        // try); false when it could not start.
        std::function<bool(const QString&)> insertText;
    };

    // The long-lived objects the hub reads and drives, made by the composition root.
    struct Collaborators {
        HistoryStore& history;
        TypingPermission& typing;
        HotkeyRegistry& hotkeys;
        Updater& updater;
        // The desktop's services, for the windows and the clipboard.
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

    PanelModel& panelModel() { return *panelModel_; }
    TranscriptPanelController* panel() const { return panel_.get(); }
    WindowActions& windows() { return windows_; }
    bool firstRunOpen() const { return firstRunOpen_; }

signals:
    void botVisibleChanged();
    void isAnythingListeningChanged();
    // For the log and the tests that drive the app from outside.
    void listenRequested();

private:
    void createControllers();
    void createCompanion();
    void createPanel();     // PanelWiring.cpp
    void createSettings();  // SettingsWiring.cpp
    void createHistory();   // HistoryWiring.cpp
    void restoreBotVisibility();
    void openFirstRunIfNeeded();
    void createFirstRun();  // FirstRunWiring.cpp
    void watchListeningState(QObject* source);
    void watchHistoryProblems();
    void offerNextKeptRecording();
    QCoro::Task<void> transcribeKeptRecording(QString path);

    Flows flows_;
    Collaborators with_;
    WindowActions windows_;
    std::unique_ptr<PanelModel> panelModel_;
    std::unique_ptr<TranscriptPanelController> panel_;
    bool botVisible_ = true;
    bool firstRunOpen_ = false;
    QPointer<FirstRunWindowController> firstRun_;
    bool wasListening_ = false;
    std::optional<QString> lastDictateError_;
    std::optional<QString> lastRewriteError_;
    QList<QMetaObject::Connection> holdWatch_;
    std::unique_ptr<KeptRecordings> keptRecordings_;
    QList<PanelNotice> queuedNotices_;
};
