/*
 * Computes the panel's texts from the session, the model and the settings, and drives the window
 * that shows them. Session signals and a new shortcut lead to refresh, which rebuilds and stores
 * the texts and announces a change once; a one-second timer moves only the clock. The window is
 * made on the first show, and view() is null until then. requestedSize_ holds the size last set
 * from here, which is how a resize by the user is told apart and remembered, while the collapsed
 * bar's size stays out of the settings.
 */
#include "ui/panel/TranscriptPanelController.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "engines/TranscriptionSettings.h"
#include "listening/ListeningSession.h"
#include "ui/panel/PanelGeometry.h"
#include "ui/panel/PanelModel.h"
#include "platform/Clipboard.h"
#include "platform/WindowStates.h"
#include "ui/WindowHost.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QtQml/qqmlextensionplugin.h>

// The QML modules are static libraries; these pull their plugins into every program that
// has a panel.
Q_IMPORT_QML_PLUGIN(Susso_StylePlugin)
Q_IMPORT_QML_PLUGIN(Susso_PanelPlugin)

namespace {

const QString widthKey = QStringLiteral("panelWidth");
const QString heightKey = QStringLiteral("panelHeight");

}  // namespace

TranscriptPanelController::TranscriptPanelController(ListeningSession* session, PanelModel& model,
                                                     platform::Clipboard& clipboard, platform::WindowStates* windowStates,
                                                     QObject* parent)
    : QObject(parent), session_(session), model_(&model), clipboard_(clipboard), windowStates_(windowStates) {
    elapsedTimer_.setInterval(1000);
    connect(&elapsedTimer_, &QTimer::timeout, this, &TranscriptPanelController::refreshElapsed);
    resizeSettle_.setSingleShot(true);
    resizeSettle_.setInterval(300);
    connect(&resizeSettle_, &QTimer::timeout, this, [this] {
        // Checked again on firing: the panel may have been collapsed during the 300 ms, and the
        // bar's size must not replace the remembered full size.
        if (!model_->compact()) saveSize();
    });
    // noticeActionTitle and noticeCanDiscard are worked out from the model on each read, so
    // forwarding this signal is what makes the view read them again.
    connect(model_, &PanelModel::noticeChanged, this, &TranscriptPanelController::noticeActionTitleChanged);

    if (session_) {
        // Each signal the panel's texts depend on, connected once.
        connect(session_, &ListeningSession::stateChanged, this, &TranscriptPanelController::refresh);
        connect(session_, &ListeningSession::transcriptChanged, this, &TranscriptPanelController::refresh);
        connect(session_, &ListeningSession::isLiveChanged, this, &TranscriptPanelController::refresh);
        connect(session_, &ListeningSession::lastEngineUsedChanged, this, &TranscriptPanelController::refresh);
        connect(session_, &ListeningSession::sessionStartChanged, this, &TranscriptPanelController::refresh);
    }
    refresh();
}

// Defined here because the unique_ptr needs WindowHost complete to delete it, and the header only
// declares that class.
TranscriptPanelController::~TranscriptPanelController() = default;

QObject* TranscriptPanelController::sessionObject() const { return session_.data(); }

QString TranscriptPanelController::status() const {
    switch (status_) {
    case PanelTexts::Status::recording: return QStringLiteral("recording");
    case PanelTexts::Status::transcribing: return QStringLiteral("transcribing");
    case PanelTexts::Status::error: return QStringLiteral("error");
    case PanelTexts::Status::idle: break;
    }
    return QStringLiteral("idle");
}

// Rebuilds the texts from scratch whichever signal came, so the order of the signals does not
// matter. session_ is a QPointer: once the session is destroyed, the next refresh falls back to
// idle and empty text.
void TranscriptPanelController::refresh() {
    const ListeningSession* session = session_.data();
    const auto status = session ? session->state() : PanelTexts::Status::idle;
    const QString live = session ? session->liveTranscript() : QString();
    const QString copyable = session ? session->copyableText() : QString();
    const bool recording = status == PanelTexts::Status::recording;
    const QString& shortcut = listenShortcut_;
    // The chosen engine matters only while live (looked up then, since it reads the settings).
    const bool isLive = session && session->isLive();
    const QString engine = PanelTexts::engineLabel(
        isLive, isLive ? TranscriptionSettings::defaultEngine() : TranscriptionEngineKind::systemSpeech,
        session ? session->lastEngineName() : QString());

    const QString statusText =
        PanelTexts::statusText(status, session ? session->errorText() : QString(), !copyable.isEmpty());
    const QString shown = recording ? live : copyable;
    const QString hint = PanelTexts::hint(status, shortcut);
    const QString latest = PanelTexts::latestLine(shown);
    const bool canCopy = !copyable.trimmed().isEmpty();

    // Word counts only: what was said never goes to the log.
    if (shown != transcript_)
        qCDebug(listenLog) << "panel text:" << shown.split(u' ', Qt::SkipEmptyParts).size() << "words";

    // Has to run before the assignments below overwrite the old values. elapsedText_ is left out
    // because it has its own signal, so a tick of the clock does not make the view read the other
    // texts again.
    const bool changed = status != status_ || statusText != statusText_ || engine != engineLabel_ ||
                         hint != hintText_ || shown != transcript_ || latest != latestLine_ || canCopy != canCopy_;
    status_ = status;
    statusText_ = statusText;
    engineLabel_ = engine;
    hintText_ = hint;
    transcript_ = shown;
    latestLine_ = latest;
    canCopy_ = canCopy;

    // Refreshes keep coming while the transcript grows; starting an active QTimer again would
    // restart its second and hold the clock back.
    if (recording && !elapsedTimer_.isActive()) elapsedTimer_.start();
    if (!recording) elapsedTimer_.stop();
    refreshElapsed();
    if (changed) emit presentationChanged();
}

void TranscriptPanelController::refreshElapsed() {
    const QDateTime start = session_ ? session_->sessionStart() : QDateTime();
    // No session or no start time reads 0:00. The wall clock can be set back during a recording,
    // giving a negative span, which PanelTexts::elapsed raises to 0.
    const qint64 seconds = start.isValid() ? start.secsTo(Clock::shared().wallNow()) : 0;
    const QString text = PanelTexts::elapsed(seconds);
    if (text == elapsedText_) return;
    elapsedText_ = text;
    emit elapsedTextChanged();
}

QString TranscriptPanelController::noticeActionTitle() const {
    const auto& notice = model_->notice();
    if (!notice || !notice->action) return {};
    switch (*notice->action) {
    case PanelNotice::Action::showTypingHelp: return tr("How to let Susso type");
    case PanelNotice::Action::openSettings: return tr("Settings");
    case PanelNotice::Action::tryAgain: return tr("Try again");
    case PanelNotice::Action::transcribeRecording: return tr("Transcribe");
    }
    return {};
}

bool TranscriptPanelController::noticeCanDiscard() const {
    const auto& notice = model_->notice();
    return notice && !notice->recording.isEmpty();
}

void TranscriptPanelController::discardNoticeRecording() {
    const auto& notice = model_->notice();
    if (!notice || notice->recording.isEmpty()) return;
    // A copy, because notice refers to the model's own value, which the next line clears; the
    // signal would otherwise carry a dangling path.
    const QString path = notice->recording;
    model_->setNotice(std::nullopt);
    emit discardRecordingRequested(path);
}

std::optional<QSize> TranscriptPanelController::savedSize() {
    // A missing width or height is read as 0, and acceptedSize decides whether the pair is usable;
    // makePanel opens at the default size when it is not.
    return PanelGeometry::acceptedSize(Settings::doubleValue(widthKey, 0), Settings::doubleValue(heightKey, 0));
}

void TranscriptPanelController::setListenShortcut(const QString& shortcut) {
    if (shortcut == listenShortcut_) return;
    listenShortcut_ = shortcut;
    refresh();
}

void TranscriptPanelController::makePanel() {
    WindowHost::Options options;
    options.name = QStringLiteral("panel");
    options.title = QStringLiteral("Susso");
    options.source = QUrl(QStringLiteral("qrc:/qt/qml/Susso/Panel/TranscriptView.qml"));
    options.properties = {{QStringLiteral("controller"), QVariant::fromValue(this)}};
    options.size = savedSize().value_or(PanelGeometry::defaultSize);
    options.resizable = true;
    options.minimumSize = PanelGeometry::minimumSize;
    options.maximumSize = PanelGeometry::maximumSize;
    options.kind = WindowHost::Kind::floatingPanel;
    host_ = std::make_unique<WindowHost>(std::move(options));
    // The same value as options.size, set before the window exists, so the opening size is not
    // mistaken for one chosen by the user.
    requestedSize_ = savedSize().value_or(PanelGeometry::defaultSize);
    QQuickWindow* window = host_->ensureWindow();
    // Closed by the window manager: hidden, as by its own close button.
    connect(host_.get(), &WindowHost::closed, this, [this] { model_->setNotice(std::nullopt); });

    // A size we did not ask for is the user's (through the window manager): keep it once it
    // has been still for a moment, unless the panel is collapsed.
    auto sizeChanged = [this] {
        // Each change restarts the 300 ms wait, so a steady drag is saved once, after it stops. A
        // size equal to requestedSize_ was set by this class and starts nothing.
        if (view()->size() != requestedSize_ && !model_->compact()) resizeSettle_.start();
    };
    connect(window, &QWindow::widthChanged, this, sizeChanged);
    connect(window, &QWindow::heightChanged, this, sizeChanged);
}

QQuickWindow* TranscriptPanelController::view() const { return host_ ? host_->window() : nullptr; }

void TranscriptPanelController::show(bool takeFocus) {
    const bool created = !host_;
    if (created) makePanel();
    QQuickWindow* window = view();
    if (created || !window->isVisible()) {
        position();
        applyCompactSize();
    }
    // On every workspace, as the bot is; a window manager forgets it when the panel is hidden.
    if (!window->isVisible() && windowStates_) {
        // Makes the native window while it is still hidden, so the workspace state can be set
        // before the panel appears.
        window->create();
        windowStates_->keepOnAllWorkspaces(*window);
    }
    host_->show(takeFocus);
}

void TranscriptPanelController::toggle() {
    if (isVisible())
        hide();
    else
        show(true);
}

void TranscriptPanelController::hide() {
    if (host_) host_->hide();
    model_->setNotice(std::nullopt);
}

bool TranscriptPanelController::isVisible() const { return host_ && host_->isVisible(); }

QQuickWindow* TranscriptPanelController::window() const { return view(); }

void TranscriptPanelController::toggleCompact() {
    model_->setCompact(!model_->compact());
    applyCompactSize();
}

void TranscriptPanelController::applyCompactSize() {
    QQuickWindow* window = view();
    if (!window) return;
    const bool compact = model_->compact();
    // The minimum for the new state goes in first: a window manager still holding the panel to the
    // full minimum could refuse the bar's size.
    window->setMinimumSize(compact ? PanelGeometry::minimumCompactSize : PanelGeometry::minimumSize);
    const QRect frame = PanelGeometry::resized(window->geometry(), compact, savedSize());
    // Set before setGeometry, whose size signals are compared with it; the other way round,
    // expanding the panel would start the timer and save a size nobody chose.
    requestedSize_ = frame.size();
    window->setGeometry(frame);
}

// Lists the primary screen first and each other screen once. PanelGeometry::position works out the
// spot from the window's size, the bot's frame and these areas; when it gives none, the window
// stays where it is.
void TranscriptPanelController::position() {
    QList<PanelGeometry::Screen> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) screens << PanelGeometry::Screen{primary->geometry(), primary->availableGeometry()};
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) screens << PanelGeometry::Screen{screen->geometry(), screen->availableGeometry()};
    if (const auto at = PanelGeometry::position(view()->size(), anchorFrame_, screens)) view()->setPosition(*at);
}

// Does not test for the collapsed state itself: callers check model_->compact() first, or the
// bar's size would overwrite the full one.
void TranscriptPanelController::saveSize() {
    QQuickWindow* window = view();
    if (!window) return;
    Settings::setValue(widthKey, double(window->width()));
    Settings::setValue(heightKey, double(window->height()));
}

void TranscriptPanelController::copy() {
    // Asks the session rather than transcript_, which holds live text while recording. Text of
    // blanks alone trims to nothing, so the clipboard is left as it was and copied() is not sent.
    const QString text = session_ ? session_->copyableText().trimmed() : QString();
    if (text.isEmpty()) return;
    clipboard_.setString(text);
    emit copied();
}

void TranscriptPanelController::listen() { emit listenRequested(); }
void TranscriptPanelController::showHistory() { emit historyRequested(); }
void TranscriptPanelController::showSettings() { emit settingsRequested(); }

void TranscriptPanelController::runNoticeAction() {
    const auto& notice = model_->notice();
    if (!notice || !notice->action) return;
    switch (*notice->action) {
    case PanelNotice::Action::showTypingHelp: emit typingHelpRequested(); break;
    case PanelNotice::Action::openSettings: emit settingsRequested(); break;
    case PanelNotice::Action::tryAgain:
    case PanelNotice::Action::transcribeRecording: emit transcribeRecordingRequested(notice->recording); break;
    }
}

void TranscriptPanelController::dismissNotice() { model_->setNotice(std::nullopt); }

bool TranscriptPanelController::startSystemMove() { return view() && view()->startSystemMove(); }

void TranscriptPanelController::moveBy(int dx, int dy) {
    if (view()) view()->setPosition(view()->position() + QPoint(dx, dy));
}

bool TranscriptPanelController::startSystemResize() {
    return view() && view()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
}

void TranscriptPanelController::resizeTo(int width, int height) {
    QQuickWindow* window = view();
    if (!window) return;
    // The limits come from the window because applyCompactSize swaps its minimum, so a collapsed
    // panel is held to the bar's minimum and not the full one.
    const QSize minimum = window->minimumSize();
    const QSize maximum = window->maximumSize();
    const QSize size(std::clamp(width, minimum.width(), maximum.width()),
                     std::clamp(height, minimum.height(), maximum.height()));
    requestedSize_ = size;  // the view says when this resize ends
    window->resize(size);
}

void TranscriptPanelController::endResize() {
    // Cancels a save still pending from the size signals, since the final size is written right
    // here.
    resizeSettle_.stop();
    if (!model_->compact()) saveSize();
}
