/*
 * Builds the tray menu once, then keeps its titles and the icon in step with the app. Signals from
 * the app and the last transcript carry no data that is used here; they make `updateTitles` and
 * `updateIcon` read the current state afresh, so the order in which they arrive does not matter.
 * Menu clicks go the other way, straight to the app or the transcript, and the menu changes when
 * the resulting signal comes back.
 */
#include "app/TrayIcon.h"

#include "app/AppDelegate.h"
#include "app/TrayIconImage.h"
#include "dictation/LastTranscript.h"
#include "core/Log.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QSystemTrayIcon>

namespace {

// The plain icon is a mask: it takes the colour of text in the desktop's palette, so it
// stays visible on light and dark panels alike.
QIcon tinted(const QImage& mask, const QColor& colour) {
    // The copy shares its pixels until the painter starts, which then detaches it, so the cached
    // mask stays unpainted.
    QImage image = mask;
    QPainter p(&image);
    // SourceIn keeps the mask's alpha and replaces only its colour, so soft edges and the
    // punched-out eyes survive.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The painter works in logical units: a 36 × 36 image with a pixel ratio of 2 is filled as 18
    // × 18.
    p.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), colour);
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

TrayIcon::TrayIcon(AppDelegate& app, LastTranscript& last, QObject* parent)
    : QObject(parent),
      app_(app),
      menu_(std::make_unique<QMenu>()),
      tray_(std::make_unique<QSystemTrayIcon>()),
      last_(last) {
    listenAction_ = menu_->addAction(tr("Listen"), &app_, &AppDelegate::listen);
    menu_->addAction(tr("Show transcript"), &app_, [this] { app_.showPanel(true); });
    menu_->addAction(tr("History"), &app_, &AppDelegate::showHistory);
    auto* settings = menu_->addAction(tr("Settings…"), &app_, &AppDelegate::showSettings);
    settings->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    menu_->addSeparator();
    // Disabled while the history is empty, and then skipped by the keyboard like any such item.
    copyLastAction_ = menu_->addAction(tr("Copy last transcript"), &last_, [this] { last_.copy(); });
    // The visibility is read at the click, not when the menu is built, so one action serves for
    // both directions.
    botAction_ = menu_->addAction(tr("Hide bot"), &app_, [this] { app_.setBotVisible(!app_.botVisible()); });
    menu_->addSeparator();
    auto* quit = menu_->addAction(tr("Quit Susso"), qApp, &QCoreApplication::quit);
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

    // Reading the state again just before the menu opens also catches a change that no signal
    // announced.
    connect(menu_.get(), &QMenu::aboutToShow, this, &TrayIcon::updateTitles);
    connect(&app_, &AppDelegate::botVisibleChanged, this, &TrayIcon::updateTitles);
    connect(&last_, &LastTranscript::changed, this, &TrayIcon::updateTitles);
    // The bot blinks for this copy as for any other.
    connect(&last_, &LastTranscript::copied, &app_, &AppDelegate::acknowledgeCopy);
    connect(&app_, &AppDelegate::isAnythingListeningChanged, this, [this] {
        updateTitles();
        updateIcon();
    });

    // The tray icon does not own its context menu. `menu_` is declared before `tray_`, so it is
    // destroyed after it and the pointer stays valid.
    tray_->setContextMenu(menu_.get());
    // A left click opens the same menu as a right click.
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // `popup` returns at once, where `exec` would hold this handler until the menu closes.
        if (reason == QSystemTrayIcon::Trigger) menu_->popup(QCursor::pos());
    });
    updateTitles();
    updateIcon();
    if (!isShown())
        qCWarning(appLog) << "No system tray is running; Susso stays reachable through its hotkeys, the bot and a "
                             "second start, which opens Settings.";
    // Shown even without a tray: Qt adds the icon by itself if one turns up later.
    tray_->show();
}

// Defined here because the header only forward-declares QMenu and QSystemTrayIcon, and
// `unique_ptr` needs the full types to delete them.
TrayIcon::~TrayIcon() = default;

bool TrayIcon::isShown() { return QSystemTrayIcon::isSystemTrayAvailable(); }

QString TrayIcon::missingText() {
    return tr("Your desktop shows no tray icons, so Susso has no menu at the top of the screen. To open Settings, "
              "start Susso again from your applications, or right-click the bot.");
}

void TrayIcon::updateTitles() {
    // The title follows the transcriber alone, while the icon follows anything that listens, so a
    // red icon can go with "Listen".
    listenAction_->setText(app_.isTranscriberRecording() ? tr("Stop listening") : tr("Listen"));
    botAction_->setText(app_.botVisible() ? tr("Hide bot") : tr("Show bot"));
    copyLastAction_->setEnabled(!last_.text().isEmpty());
}

void TrayIcon::updateIcon() {
    const bool live = app_.isAnythingListening();
    tray_->setIcon(live ? QIcon(QPixmap::fromImage(TrayIconImage::liveImage()))
                        : tinted(TrayIconImage::image(), QApplication::palette().color(QPalette::WindowText)));
    tray_->setToolTip(live ? tr("Susso, listening") : tr("Susso"));
}
