#pragma once

#include <QObject>
#include <memory>

class AppDelegate;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray icon and its menu. Titles and the icon follow the hub's observable state.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(AppDelegate& app, QObject* parent = nullptr);
    ~TrayIcon() override;

    QSystemTrayIcon& trayIcon() { return *tray_; }
    QMenu& menu() { return *menu_; }

private:
    void updateTitles();
    void updateIcon();

    AppDelegate& app_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    QAction* listenAction_ = nullptr;
    QAction* botAction_ = nullptr;
};
