#pragma once

#include "ui/panel/PanelTexts.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <memory>
#include <optional>

class ListeningSession;
class PanelModel;
class QQuickWindow;
class WindowHost;
namespace platform {
class Clipboard;
class WindowStates;
}

// Owns the transcript panel: a small frameless window that floats above ordinary windows and
// shows the listening session as it happens. It is shown without taking the keyboard from the
// application in front unless asked to (or clicked). It remembers its size and whether it is
// collapsed to a bar, and opens beside the bot window when there is one. Main thread only.
//
// The view (TranscriptView.qml) reads the session's own properties and the texts below, and
// calls the actions below; it holds no logic of its own. What the panel asks of the rest of
// the application it announces with the signals below.
class TranscriptPanelController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject CONSTANT)
    Q_PROPERTY(PanelModel* model READ model CONSTANT)
    Q_PROPERTY(QString status READ status NOTIFY presentationChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY presentationChanged)
    Q_PROPERTY(QString engineLabel READ engineLabel NOTIFY presentationChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY presentationChanged)
    Q_PROPERTY(QString transcript READ transcript NOTIFY presentationChanged)
    Q_PROPERTY(QString latestLine READ latestLine NOTIFY presentationChanged)
    Q_PROPERTY(bool canCopy READ canCopy NOTIFY presentationChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedTextChanged)
    Q_PROPERTY(QString noticeActionTitle READ noticeActionTitle NOTIFY noticeActionTitleChanged)
    Q_PROPERTY(bool noticeCanDiscard READ noticeCanDiscard NOTIFY noticeActionTitleChanged)
    Q_PROPERTY(QString collapseShortcut READ collapseShortcut CONSTANT)

public:
    // `session` may be absent (nothing to show but the hint); it must outlive the controller. The
    // copy button writes to `clipboard`; `windowStates`, where there is one, puts the panel on
    // every workspace.
    TranscriptPanelController(ListeningSession* session, PanelModel& model, platform::Clipboard& clipboard,
                              platform::WindowStates* windowStates, QObject* parent = nullptr);
    ~TranscriptPanelController() override;

    // Creates the panel on first use. A panel that was hidden is placed and sized again; a
    // visible one stays where it is. Without `takeFocus` the keyboard stays where it was.
    void show(bool takeFocus);
    // Hides a visible panel, else shows it with focus.
    void toggle();
    // The bot window's frame while it is shown: the panel opens beside it.
    void setAnchorFrame(std::optional<QRect> frame) { anchorFrame_ = frame; }
    // The listen shortcut in force, as the desktop writes it ("Alt+Shift+Space"), for the hint.
    void setListenShortcut(const QString& shortcut);
    Q_INVOKABLE void hide();
    Q_INVOKABLE void toggleCompact();
    // Puts the copyable transcript, trimmed, on the clipboard; nothing when it is empty.
    Q_INVOKABLE void copy();
    Q_INVOKABLE void listen();
    Q_INVOKABLE void showHistory();
    Q_INVOKABLE void showSettings();
    Q_INVOKABLE void runNoticeAction();
    Q_INVOKABLE void dismissNotice();
    // Throws away the kept recording the notice offers, and the notice with it.
    Q_INVOKABLE void discardNoticeRecording();

    // Moving and resizing by hand. The window manager does it where it can; otherwise the
    // view moves and resizes the window itself and says when the resize ends.
    Q_INVOKABLE bool startSystemMove();
    Q_INVOKABLE void moveBy(int dx, int dy);
    Q_INVOKABLE bool startSystemResize();
    Q_INVOKABLE void resizeTo(int width, int height);
    Q_INVOKABLE void endResize();

    // The remembered size, if one is acceptable.
    static std::optional<QSize> savedSize();

    QObject* sessionObject() const;
    PanelModel* model() const { return model_; }
    QString status() const;
    QString statusText() const { return statusText_; }
    QString engineLabel() const { return engineLabel_; }
    QString hintText() const { return hintText_; }
    QString transcript() const { return transcript_; }
    QString latestLine() const { return latestLine_; }
    bool canCopy() const { return canCopy_; }
    QString elapsedText() const { return elapsedText_; }
    QString noticeActionTitle() const;
    bool noticeCanDiscard() const;
    QString collapseShortcut() const { return QKeySequence(Qt::CTRL | Qt::Key_M).toString(QKeySequence::NativeText); }

    // The panel's window, once it has been shown.
    QQuickWindow* window() const;
    bool isVisible() const;

signals:
    void presentationChanged();
    void elapsedTextChanged();
    void noticeActionTitleChanged();
    // The panel's buttons and the notice's ways out.
    void listenRequested();
    void historyRequested();
    void settingsRequested();
    void typingHelpRequested();
    // A copy put text on the clipboard (the bot acknowledges it).
    void copied();
    // The notice's "Try again" or "Transcribe": a kept recording should go to an engine.
    void transcribeRecordingRequested(const QString& path);
    void discardRecordingRequested(const QString& path);

private slots:
    void refresh();

private:
    void makePanel();
    QQuickWindow* view() const;
    void position();
    void applyCompactSize();
    void refreshElapsed();
    void saveSize();

    QPointer<ListeningSession> session_;
    PanelModel* model_;
    platform::Clipboard& clipboard_;
    platform::WindowStates* windowStates_;
    std::unique_ptr<WindowHost> host_;
    std::optional<QRect> anchorFrame_;
    QString listenShortcut_;

    PanelTexts::Status status_ = PanelTexts::Status::idle;
    QString statusText_;
    QString engineLabel_;
    QString hintText_;
    QString transcript_;
    QString latestLine_;
    bool canCopy_ = false;
    QString elapsedText_ = QStringLiteral("0:00");
    QTimer elapsedTimer_;
    // A resize the window manager carries out ends when the size has been still for a moment.
    QTimer resizeSettle_;
    QSize requestedSize_;
};
