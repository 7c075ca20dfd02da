/*
 * Keeps one line of text for QML to read and a view that exists from the first non-empty words on.
 * show() updates the text, hides the view when there is none, and otherwise builds, places and
 * shows it as needed. place() works out the position from the bot's frame or, without one, from
 * the panel's geometry.
 */
#include "ui/caption/HoldCaption.h"

#include "core/Settings.h"
#include "platform/WindowStates.h"
#include "ui/caption/CaptionGeometry.h"
#include "ui/panel/PanelGeometry.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>
#include <QSurfaceFormat>
#include <QtQml/qqmlextensionplugin.h>

// The QML modules are linked in statically: without these references their plugins would not be
// registered and the view's imports would fail.
Q_IMPORT_QML_PLUGIN(Susso_StylePlugin)
Q_IMPORT_QML_PLUGIN(Susso_CaptionPlugin)

bool HoldCaption::enabled() { return Settings::boolValue(QString::fromLatin1(enabledKey), true); }

HoldCaption::HoldCaption(platform::WindowStates* windowStates, QObject* parent)
    : QObject(parent), windowStates_(windowStates) {}

HoldCaption::~HoldCaption() = default;

QQuickWindow* HoldCaption::window() const { return view_.get(); }

void HoldCaption::show(const QString& words, std::optional<QRect> bot) {
    const QString shown = enabled() ? words.simplified() : QString();
    if (shown != text_) {
        text_ = shown;
        emit textChanged();
    }
    if (text_.isEmpty()) {
        if (view_) view_->hide();
        return;
    }
    const bool first = !view_;
    if (first) makeWindow();
    // Placed when it goes from hidden to visible; while it stays up, further words change the text
    // and leave the position alone, even if the bot has moved.
    if (!view_->isVisible()) {
        place(bot);
        view_->show();
        if (first && windowStates_) windowStates_->keepOnAllWorkspaces(*view_);
    }
}

void HoldCaption::makeWindow() {
    view_ = std::make_unique<QQuickView>();
    // Never the keyboard, never the pointer: clicks go through to whatever is underneath.
    view_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                    Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint);
    // As the bot's window: through XWayland, a window the compositor does not manage.
    if (QGuiApplication::platformName() == u"xcb" && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        view_->setFlag(Qt::X11BypassWindowManagerHint);
    QSurfaceFormat format = view_->requestedFormat();
    format.setAlphaBufferSize(8);
    view_->setFormat(format);
    view_->setColor(Qt::transparent);
    view_->setTitle(tr("Susso caption"));
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->resize(CaptionGeometry::size);
    view_->setInitialProperties({{QStringLiteral("caption"), QVariant::fromValue(static_cast<QObject*>(this))}});
    view_->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view_->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Susso/Caption/HoldCaptionView.qml")));
}

void HoldCaption::place(std::optional<QRect> bot) {
    // A bot whose centre lies on no screen falls back to the primary one, and besideBot() then
    // clamps the caption into that screen.
    QScreen* screen = bot ? QGuiApplication::screenAt(bot->center()) : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize size = CaptionGeometry::size;
    if (bot) {
        view_->setPosition(CaptionGeometry::besideBot(size, *bot, screen->availableGeometry()));
        return;
    }
    // Where the transcript panel opens, at the height of its collapsed bar's foot.
    const QList<PanelGeometry::Screen> screens{{screen->geometry(), screen->availableGeometry()}};
    // The position is asked for a bar as tall as the collapsed panel, then the caption is shifted
    // so that both feet meet: with a bar 50 high, a caption 36 high would go 14 lower.
    const QSize bar(size.width(), PanelGeometry::compactHeight);
    if (const auto at = PanelGeometry::position(bar, std::nullopt, screens))
        view_->setPosition(*at + QPoint(0, bar.height() - size.height()));
}
