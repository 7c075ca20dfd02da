#pragma once

#include <functional>

#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// Drives the real desktop of scripts/with-desktop from a test: runs helper programs, finds
// windows, and presses keys and buttons through XTEST (xdotool).
namespace DesktopDriver {

// True when a display, a session bus and the sound server of the harness are there.
bool harnessPresent();

// Runs a program to completion; answers its standard output, or nothing if it failed.
std::optional<QString> run(const QString& program, const QStringList& args, int timeoutMs = 15'000);

// The screen rectangles of the tray icons whose window class is `windowClass`.
QList<QRect> trayIcons(const QString& windowClass);

void click(const QPoint& at, int button);
void keys(const QStringList& keys);

// The one tray icon of `windowClass`, waited for; an invalid rectangle if there is not exactly one.
QRect waitForOneTrayIcon(const QString& windowClass);
// Waits, handling events meanwhile, until `done` answers true; false when `timeoutMs` ran out.
[[nodiscard]] bool waitUntil(const std::function<bool()>& done, int timeoutMs);
// Visible windows of the app (its menus among them), leaving out the bot and the tray icon.
int visibleSussoWindows();
// Opens the tray menu with a right click and picks the item `steps` rows down. Answers
// whether the menu opened and closed again.
[[nodiscard]] bool chooseFromTrayMenu(const QRect& icon, int steps);
// The X window ids of visible windows whose title matches `title` (a regular expression).
QStringList visibleWindows(const QString& title);
// Where a window is on the screen, frame excluded.
std::optional<QRect> windowGeometry(const QString& windowId);

}  // namespace DesktopDriver

// The `susso` application started for a test, with its own settings and data folders.
class SussoProcess {
public:
    explicit SussoProcess(const QString& home);
    ~SussoProcess();

    void start(const QStringList& args = {});
    // Writes these keys into the app's settings file; a null value removes its key.
    void writeSettings(const QVariantMap& settings);
    // Writes the settings, starts the app and waits for it to finish launching; false when it
    // did not in time (the log says why).
    [[nodiscard]] bool launch(const QVariantMap& settings = {}, int timeoutMs = 20'000);
    bool waitForLog(const QString& text, int timeoutMs = 10'000);
    bool waitForLog(const QRegularExpression& pattern, int timeoutMs = 10'000);
    QString log() const { return log_; }
    QProcess& process() { return process_; }
    QString settingsFile() const;
    // The saved transcripts as history.json holds them; empty while there is no file.
    QJsonArray historyEntries() const;
    // The app starts as for a new user, with the first-run window (the tests' user has
    // otherwise been through it).
    void forgetOnboarding();
    QProcessEnvironment environment() const { return env_; }
    // Ends the app the way a desktop session would (SIGTERM) and answers its exit code.
    int terminate();

private:
    void drain();
    QString home_;
    QProcessEnvironment env_;
    QProcess process_;
    QString log_;
};
