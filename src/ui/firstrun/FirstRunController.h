#pragma once

#include "engines/TranscriptionEngineKind.h"
#include "ui/picker/EnginePickerModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <chrono>
#include <functional>

class EngineSources;

// The first-run window's logic: three steps (the microphone, typing into other programs, the
// engine), a once-a-second look at both permissions while it is open, and the end of
// onboarding, which is recorded so that the window never opens on its own again. Nothing here
// waits on the user: the rest of the app runs while it is open. Main thread only.
class FirstRunController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString stepText READ stepText NOTIFY stepChanged)
    // "unknown" until the sound server has answered once, then "allowed" or "denied".
    Q_PROPERTY(QString micStatus READ micStatusName NOTIFY micStatusChanged)
    Q_PROPERTY(bool typingAllowed READ typingAllowed NOTIFY typingAllowedChanged)
    // The typing step's explanation, with the dictation shortcut in force.
    Q_PROPERTY(QString typingText READ typingText CONSTANT)
    // How words reach other programs on this desktop, and the live try of it: tryState is
    // "" (not tried), "trying", "worked" or "failed", with tryMessage saying what happened.
    Q_PROPERTY(QString routeText READ routeText CONSTANT)
    Q_PROPERTY(QString tryState READ tryState NOTIFY tryChanged)
    Q_PROPERTY(QString tryMessage READ tryMessage NOTIFY tryChanged)
    Q_PROPERTY(QString trySample READ trySample CONSTANT)
    Q_PROPERTY(EnginePickerModel* picker READ picker CONSTANT)
    // The forward button: its title and whether it is the emphasised (copper) one.
    Q_PROPERTY(QString forwardTitle READ forwardTitle NOTIFY forwardChanged)
    Q_PROPERTY(bool forwardEmphasised READ forwardEmphasised NOTIFY forwardChanged)

public:
    enum class MicStatus { unknown, allowed, denied };
    static constexpr int stepCount = 3;

    // What the window asks of the rest of the app: the two permission checks, and putting the
    // try's words at the cursor of the focused field the way dictation does.
    struct Checks {
        // Whether the sound server answers and offers a source.
        std::function<QCoro::Task<bool>()> microphoneAllowed;
        // Looks again and answers whether synthetic input reaches other programs.
        std::function<bool()> typingAllowed;
        // False when it could not start.
        std::function<bool(const QString&)> insertText;
    };
    // What the window tells the user about this desktop.
    struct Texts {
        // The hold-to-dictate shortcut as the desktop writes it ("Alt+Space").
        QString dictateShortcut;
        // How words reach other programs here, as a sentence for the user.
        QString routeText;
    };
    // How long the try waits for its words to show up in the field.
    static constexpr std::chrono::milliseconds tryWait{4000};

    FirstRunController(EngineSources& sources, Checks checks, Texts texts, int startStep = 0, QObject* parent = nullptr);
    ~FirstRunController() override;

    int step() const { return step_; }
    QString stepText() const;
    MicStatus micStatus() const { return micStatus_; }
    QString micStatusName() const;
    bool typingAllowed() const { return typingAllowed_; }
    QString typingText() const;
    EnginePickerModel* picker() const { return picker_; }
    QString routeText() const;
    QString tryState() const { return tryState_; }
    QString tryMessage() const { return tryMessage_; }
    QString trySample() const;
    QString forwardTitle() const;
    bool forwardEmphasised() const;
    bool isFinished() const { return finished_; }

    Q_INVOKABLE void next();
    Q_INVOKABLE void back();
    // The last step's "Done" (also Return there): gets the chosen engine going, then ends.
    Q_INVOKABLE void done();
    // Closing the window ends onboarding too, without starting any download.
    Q_INVOKABLE void finish();
    Q_INVOKABLE void requestMicrophone();
    Q_INVOKABLE void openSoundSettings();
    Q_INVOKABLE void openTypingSettings();
    // Puts the sample at the cursor; the window has focused its empty try field first.
    Q_INVOKABLE void tryInsert();
    // The try field's text, whenever it changes.
    Q_INVOKABLE void noteTryText(const QString& text);

    // Starts, in the background, whatever the engine needs before its first use.
    void startGettingReady(TranscriptionEngineKind kind);
    // One look at both permissions, as the poll does every second.
    void pollOnce();

signals:
    void stepChanged();
    void micStatusChanged();
    void typingAllowedChanged();
    void forwardChanged();
    void tryChanged();
    // Onboarding is over and recorded; emitted once.
    void finished();
    // The user asked for the desktop's sound settings, or for how to let Susso type.
    void soundSettingsRequested();
    void typingSettingsRequested();

private:
    void setStep(int step);
    void setMicStatus(MicStatus status);
    void setTypingAllowed(bool allowed);
    void storeEngine();
    QCoro::Task<void> pollLoop();
    QCoro::Task<void> checkMicrophone();
    QCoro::Task<void> giveUpOnTry(quint64 job);
    void setTry(const QString& state, const QString& message);

    EngineSources& sources_;
    Checks checks_;
    Texts texts_;
    EnginePickerModel* picker_ = nullptr;
    int step_ = 0;
    MicStatus micStatus_ = MicStatus::unknown;
    bool typingAllowed_ = false;
    bool engineStepShown_ = false;
    bool finished_ = false;
    bool micCheckRunning_ = false;
    QString tryState_;
    QString tryMessage_;
    quint64 tryJob_ = 0;
};
