/*
 * Places the companion window and stores its position and size in Settings. Each path works out a
 * wanted origin, passes it through the placement rules and moves the window; the window's own
 * change signals then lead to keepOnScreen(), which corrects the place or schedules a save. Drags,
 * saveFrame() and glideHome() write the place directly instead of waiting for the timer.
 */
#include "bot/WindowPlacement.h"

#include "bot/PlacementRules.h"
#include "core/Settings.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QVariantAnimation>
#include <QWindow>

#include <cmath>

using namespace PlacementRules;

namespace {

// A missing, non-numeric or infinite setting reads as absent, so restore() falls back rather than
// rounding nonsense to a pixel.
std::optional<double> storedNumber(const char* key) {
    const QVariant v = Settings::value(QString::fromLatin1(key));
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional(d) : std::nullopt;
}

}  // namespace

WindowPlacement::WindowPlacement(QWindow& window) : window_(window) {
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(400);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { savePlace(pendingSave_); });
    // Moved by us or by the window manager, or a monitor went away or changed: pulled back.
    connect(&window_, &QWindow::xChanged, this, &WindowPlacement::keepOnScreen);
    connect(&window_, &QWindow::yChanged, this, &WindowPlacement::keepOnScreen);
    connect(&window_, &QWindow::screenChanged, this, &WindowPlacement::keepOnScreen);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &WindowPlacement::keepOnScreen);
}

void WindowPlacement::restore() {
    const std::optional<double> w = storedNumber("companionW"), h = storedNumber("companionH");
    // The size goes first, because both the default corner and the clamping below depend on it.
    if (w && h && *w > 50 && *h > 50) window_.resize(int(std::lround(*w)), int(std::lround(*h)));
    const std::optional<double> x = storedNumber("companionX"), y = storedNumber("companionY");
    if (!x || !y) {
        window_.setPosition(defaultPlace(window_.size(), QGuiApplication::primaryScreen()));
        return;
    }
    const QPoint saved(int(std::lround(*x)), int(std::lround(*y)));
    // The monitor is looked up by the centre of the saved rectangle, so a window hanging partly
    // over an edge goes to the one holding its middle.
    QScreen* screen = screenAt(QRect(saved, window_.size()).center());
    window_.setPosition(clampToVisible(saved, window_.size(), screen));
}

// Kept at least half on its monitor; where it rests is saved once the moves have stopped for
// 0.4 s.
void WindowPlacement::keepOnScreen() {
    if (!window_.isVisible()) return;
    const QPoint origin = window_.position();
    const QPoint clamped = clampToVisible(origin, window_.size(), window_.screen());
    // Setting the position signals a change and brings the corrected place back here, where it
    // passes and is saved.
    if (clamped != origin) {
        window_.setPosition(clamped);
        return;
    }
    pendingSave_ = origin;
    // Starting a running timer restarts it, so a stream of moves ends in one save.
    saveTimer_.start();
}

void WindowPlacement::drag() {
    const QPoint pointer = QCursor::pos(window_.screen());
    if (!dragStartPointer_) {
        dragStartPointer_ = pointer;
        dragStartOrigin_ = window_.position();
        return;
    }
    // Measured from the start of the drag rather than the last step, so clamping on the way adds
    // no lasting offset between pointer and window.
    const QPoint origin = *dragStartOrigin_ + (pointer - *dragStartPointer_);
    // Kept on the monitor under the pointer, so the bot can be dragged from one to another.
    window_.setPosition(clampToVisible(origin, window_.size(), screenAt(pointer, window_.screen())));
}

void WindowPlacement::endDrag() {
    dragStartPointer_.reset();
    dragStartOrigin_.reset();
    savePlace(window_.position());
}

void WindowPlacement::resize(double width, double height) {
    QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize size = resizedTo(width, height, screen->availableGeometry());
    // Going from 200 to 300 wide at x = 100 keeps the centre at 200 and moves the origin to 50,
    // before clamping. The size itself is stored only by saveFrame().
    const QPointF centre = QRectF(window_.geometry()).center();
    const QPoint origin(int(std::lround(centre.x() - size.width() / 2.0)),
                        int(std::lround(centre.y() - size.height() / 2.0)));
    window_.setGeometry(QRect(clampToVisible(origin, size, screen), size));
}

void WindowPlacement::saveFrame() {
    Settings::setValue(QStringLiteral("companionW"), double(window_.width()));
    Settings::setValue(QStringLiteral("companionH"), double(window_.height()));
    savePlace(window_.position());
}

void WindowPlacement::glideHome() {
    const QPoint target = defaultPlace(window_.size(), screenAt(window_.geometry().center(), window_.screen()));
    auto* glide = new QVariantAnimation(this);
    glide->setDuration(220);
    glide->setEasingCurve(QEasingCurve::InOutQuad);
    glide->setStartValue(window_.position());
    glide->setEndValue(target);
    connect(glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { window_.setPosition(v.toPoint()); });
    glide->start(QAbstractAnimation::DeleteWhenStopped);
    // Saved before the glide has finished, so the corner is remembered even if the animation is
    // cut short.
    savePlace(target);
}

void WindowPlacement::savePlace(QPoint origin) {
    Settings::setValue(QStringLiteral("companionX"), double(origin.x()));
    Settings::setValue(QStringLiteral("companionY"), double(origin.y()));
}
