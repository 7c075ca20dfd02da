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

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>
#include <QtQml/qqmlextensionplugin.h>

// The QML modules are static libraries; these pull their plugins into every program that
// has a panel.
Q_IMPORT_QML_PLUGIN(Susso_StylePlugin)
Q_IMPORT_QML_PLUGIN(Susso_PanelPlugin)

namespace {

const QString widthKey = QStringLiteral("panelWidth");
const QString heightKey = QStringLiteral("panelHeight");

void call(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

TranscriptPanelController::TranscriptPanelController(ListeningSession* session, PanelModel& model,
                                                     platform::Clipboard& clipboard, platform::WindowStates* windowStates,
                                                     Actions actions, QObject* parent)
    : QObject(parent),
      session_(session),
      model_(&model),
      clipboard_(clipboard),
      windowStates_(windowStates),
      actions_(std::move(actions)) {
    elapsedTimer_.setInterval(1000);
    connect(&elapsedTimer_, &QTimer::timeout, this, &TranscriptPanelController::refreshElapsed);
    resizeSettle_.setSingleShot(true);
    resizeSettle_.setInterval(300);
    connect(&resizeSettle_, &QTimer::timeout, this, [this] {
        if (!model_->compact()) saveSize();
    });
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

void TranscriptPanelController::refresh() {
    const ListeningSession* session = session_.data();
    const auto status = session ? session->state() : PanelTexts::Status::idle;
    const QString live = session ? session->liveTranscript() : QString();
    const QString copyable = session ? session->copyableText() : QString();
    const bool recording = status == PanelTexts::Status::recording;
    const QString shortcut = actions_.listenShortcut ? actions_.listenShortcut() : QString();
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

    const bool changed = status != status_ || statusText != statusText_ || engine != engineLabel_ ||
                         hint != hintText_ || shown != transcript_ || latest != latestLine_ || canCopy != canCopy_;
    status_ = status;
    statusText_ = statusText;
    engineLabel_ = engine;
    hintText_ = hint;
    transcript_ = shown;
    latestLine_ = latest;
    canCopy_ = canCopy;

    if (recording && !elapsedTimer_.isActive()) elapsedTimer_.start();
    if (!recording) elapsedTimer_.stop();
    refreshElapsed();
    if (changed) emit presentationChanged();
}

void TranscriptPanelController::refreshElapsed() {
    const QDateTime start = session_ ? session_->sessionStart() : QDateTime();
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
    case PanelNotice::Action::showTypingHelp: return QStringLiteral("How to let Susso type");
    case PanelNotice::Action::openSettings: return QStringLiteral("Settings");
    case PanelNotice::Action::tryAgain: return QStringLiteral("Try again");
    case PanelNotice::Action::transcribeRecording: return QStringLiteral("Transcribe");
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
    const QString path = notice->recording;
    model_->setNotice(std::nullopt);
    emit discardRecordingRequested(path);
}

std::optional<QSize> TranscriptPanelController::savedSize() {
    return PanelGeometry::acceptedSize(Settings::doubleValue(widthKey, 0), Settings::doubleValue(heightKey, 0));
}

void TranscriptPanelController::makePanel() {
    view_ = std::make_unique<QQuickView>();
    view_->setTitle(QStringLiteral("Susso"));
    // It refuses the keyboard until the user asks for it or clicks it, and again once it has
    // lost it: a window manager moving the focus on its own (to another workspace and back, a
    // window closing) leaves the panel out.
    view_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    connect(view_.get(), &QWindow::activeChanged, this, [this] {
        if (!view_->isActive()) view_->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    });
    QSurfaceFormat format = view_->format();
    format.setAlphaBufferSize(8);
    view_->setFormat(format);
    view_->setColor(Qt::transparent);
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view_->setInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(this)}});
    view_->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Susso/Panel/TranscriptView.qml")));
    for (const QQmlError& error : view_->errors()) qCWarning(listenLog) << "transcript panel:" << error.toString();

    const QSize size = savedSize().value_or(PanelGeometry::defaultSize);
    view_->setMinimumSize(PanelGeometry::minimumSize);
    view_->setMaximumSize(PanelGeometry::maximumSize);
    requestedSize_ = size;
    view_->resize(size);
    view_->installEventFilter(this);

    // A size we did not ask for is the user's (through the window manager): keep it once it
    // has been still for a moment, unless the panel is collapsed.
    auto sizeChanged = [this] {
        if (view_->size() != requestedSize_ && !model_->compact()) resizeSettle_.start();
    };
    connect(view_.get(), &QWindow::widthChanged, this, sizeChanged);
    connect(view_.get(), &QWindow::heightChanged, this, sizeChanged);
}

bool TranscriptPanelController::eventFilter(QObject* watched, QEvent* event) {
    if (view_ && watched == view_.get()) {
        if (event->type() == QEvent::MouseButtonPress && !view_->isActive()) {
            // A click is the one way, besides being asked, that the panel takes the keyboard.
            view_->setFlag(Qt::WindowDoesNotAcceptFocus, false);
            view_->requestActivate();
        } else if (event->type() == QEvent::Close) {
            event->ignore();
            hide();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TranscriptPanelController::show(bool takeFocus) {
    const bool created = !view_;
    if (created) makePanel();
    if (created || !view_->isVisible()) {
        position();
        applyCompactSize();
    }
    // On every workspace, as the bot is; a window manager forgets it when the panel is hidden.
    if (!view_->isVisible() && windowStates_) {
        view_->create();
        windowStates_->keepOnAllWorkspaces(*view_);
    }
    // Mapped with a user time of zero, so a window manager leaves the focus where it is.
    view_->setProperty("_q_showWithoutActivating", !takeFocus);
    view_->show();
    view_->raise();
    if (takeFocus) {
        view_->setFlag(Qt::WindowDoesNotAcceptFocus, false);
        view_->requestActivate();
    }
}

void TranscriptPanelController::toggle() {
    if (isVisible())
        hide();
    else
        show(true);
}

void TranscriptPanelController::hide() {
    if (view_) view_->hide();
    model_->setNotice(std::nullopt);
}

bool TranscriptPanelController::isVisible() const { return view_ && view_->isVisible(); }

QQuickWindow* TranscriptPanelController::window() const { return view_.get(); }

void TranscriptPanelController::toggleCompact() {
    model_->setCompact(!model_->compact());
    applyCompactSize();
}

void TranscriptPanelController::applyCompactSize() {
    if (!view_) return;
    const bool compact = model_->compact();
    view_->setMinimumSize(compact ? PanelGeometry::minimumCompactSize : PanelGeometry::minimumSize);
    const QRect frame = PanelGeometry::resized(view_->geometry(), compact, savedSize());
    requestedSize_ = frame.size();
    view_->setGeometry(frame);
}

void TranscriptPanelController::position() {
    QList<PanelGeometry::Screen> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) screens << PanelGeometry::Screen{primary->geometry(), primary->availableGeometry()};
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) screens << PanelGeometry::Screen{screen->geometry(), screen->availableGeometry()};
    const std::optional<QRect> anchor = actions_.anchorFrame ? actions_.anchorFrame() : std::nullopt;
    if (const auto at = PanelGeometry::position(view_->size(), anchor, screens)) view_->setPosition(*at);
}

void TranscriptPanelController::saveSize() {
    if (!view_) return;
    Settings::setValue(widthKey, double(view_->width()));
    Settings::setValue(heightKey, double(view_->height()));
}

void TranscriptPanelController::copy() {
    const QString text = session_ ? session_->copyableText().trimmed() : QString();
    if (text.isEmpty()) return;
    clipboard_.setString(text);
    call(actions_.copied);
}

void TranscriptPanelController::listen() { call(actions_.listen); }
void TranscriptPanelController::showHistory() { call(actions_.showHistory); }
void TranscriptPanelController::showSettings() { call(actions_.showSettings); }

void TranscriptPanelController::runNoticeAction() {
    const auto& notice = model_->notice();
    if (!notice || !notice->action) return;
    switch (*notice->action) {
    case PanelNotice::Action::showTypingHelp: call(actions_.showTypingHelp); break;
    case PanelNotice::Action::openSettings: call(actions_.showSettings); break;
    case PanelNotice::Action::tryAgain:
    case PanelNotice::Action::transcribeRecording: emit transcribeRecordingRequested(notice->recording); break;
    }
}

void TranscriptPanelController::dismissNotice() { model_->setNotice(std::nullopt); }

bool TranscriptPanelController::startSystemMove() { return view_ && view_->startSystemMove(); }

void TranscriptPanelController::moveBy(int dx, int dy) {
    if (view_) view_->setPosition(view_->position() + QPoint(dx, dy));
}

bool TranscriptPanelController::startSystemResize() {
    return view_ && view_->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
}

void TranscriptPanelController::resizeTo(int width, int height) {
    if (!view_) return;
    const QSize minimum = view_->minimumSize();
    const QSize maximum = view_->maximumSize();
    const QSize size(std::clamp(width, minimum.width(), maximum.width()),
                     std::clamp(height, minimum.height(), maximum.height()));
    requestedSize_ = size;  // the view says when this resize ends
    view_->resize(size);
}

void TranscriptPanelController::endResize() {
    resizeSettle_.stop();
    if (!model_->compact()) saveSize();
}
