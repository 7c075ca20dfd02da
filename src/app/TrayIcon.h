#pragma once

#include <QObject>
#include <memory>

class AppDelegate;
class LastTranscript;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray icon and its menu. Titles and the icon follow the hub's observable state.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    // "Copy last transcript" copies `last`, which must outlive the tray.
    TrayIcon(AppDelegate& app, LastTranscript& last, QObject* parent = nullptr);
    ~TrayIcon() override;

    QSystemTrayIcon& trayIcon() { return *tray_; }
    QMenu& menu() { return *menu_; }

    // Whether the desktop shows tray icons now: a StatusNotifierItem host or an XEmbed tray.
    // Stock GNOME has neither, and there the icon and its menu never appear.
    static bool isShown();
    // What the user is told, once, where no tray shows the icon: how to reach the windows.
    static QString missingText();

private:
    void updateTitles();
    void updateIcon();

    AppDelegate& app_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    QAction* listenAction_ = nullptr;
    QAction* botAction_ = nullptr;
    QAction* copyLastAction_ = nullptr;
    LastTranscript& last_;
};
