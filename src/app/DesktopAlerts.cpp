/*
 * Turns signals from the paste injector, the hotkey registry and the model downloads into desktop
 * notifications. The constructor makes the connections, each handler words its message, and `tell`
 * drops it if a Susso window is on screen at that moment. For downloads, `downloading_` carries
 * the state between signals: progress puts a model in, and success or failure takes it out.
 */
#include "app/DesktopAlerts.h"

#include "app/HotkeyRegistry.h"
#include "core/Log.h"
#include "dictation/PasteInjector.h"
#include "engines/ModelDownloadState.h"
#include "platform/Notifications.h"

#include <QGuiApplication>
#include <algorithm>
#include <QWindow>

DesktopAlerts::DesktopAlerts(platform::Notifications& notifications, Sources from, std::function<bool()> windowShown,
                             QObject* parent)
    : QObject(parent), notifications_(notifications), hotkeys_(from.hotkeys), windowShown_(std::move(windowShown)) {
    // The refusal's sentence is not passed on: the notification says only where the words are.
    connect(&from.injector, &PasteInjector::pasteRefused, this, [this] {
        tell(QStringLiteral("clipboard"), tr("Your words are on the clipboard"),
             tr("Susso couldn't paste them at the cursor. Paste them yourself with Ctrl+V."));
    });
    connect(&hotkeys_, &HotkeyRegistry::shortcutTaken, this, [this](const QString& name) {
        tell(QStringLiteral("hotkey-") + name, tr("A hotkey is taken"),
             tr("%1 is taken by another program, so it does nothing in Susso. Choose another key in Susso's Settings.")
                 .arg(hotkeys_.shortcutText(name)));
    });
    for (const Download& download : from.downloads) follow(download);
}

void DesktopAlerts::follow(const Download& download) {
    ModelDownloadState* state = download.state;
    // A download without a state has nothing to follow, so it gets no connections.
    if (!state) return;
    const QString kind = QStringLiteral("download-") + download.name;
    connect(state, &ModelDownloadState::downloadProgressChanged, this, [this, state] {
        if (state->downloadProgress()) downloading_.insert(state);
    });
    // A model found at start, or one already there, is no news: only a download seen running ends in one.
    connect(state, &ModelDownloadState::isModelInstalledChanged, this, [this, state, kind, name = download.name] {
        // `remove` both asks and clears: it is true just for a model seen downloading, so a
        // repeated signal announces nothing. The entry goes even when `tell` then stays silent.
        if (!state->isModelInstalled() || !downloading_.remove(state)) return;
        tell(kind, tr("%1 is ready").arg(name), tr("Its download finished; Susso can use it now."));
    });
    connect(state, &ModelDownloadState::lastErrorChanged, this, [this, state, kind, name = download.name] {
        // An error being cleared also arrives here; the empty text returns before `remove`, so a
        // running download stays followed.
        if (state->lastError().isEmpty() || !downloading_.remove(state)) return;
        tell(kind, tr("%1 didn't download").arg(name), state->lastError());
    });
}

void DesktopAlerts::tell(const QString& kind, const QString& summary, const QString& body) {
    // Asked at each message, and a message held back here is not kept for later.
    if (windowShown_()) return;
    qCDebug(appLog).noquote() << "desktop notification:" << kind;
    notifications_.notify(kind, summary, body);
}

bool DesktopAlerts::anyWindowShown() {
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow* window) {
        // Menus and the tray's own icon window are not the app's windows.
        const Qt::WindowType type = window->type();
        if (type == Qt::Popup || type == Qt::ToolTip || !window->isVisible()) return false;
        // The class is matched by name, so other kinds of top-level window don't count as shown.
        return window->visibility() != QWindow::Minimized && window->inherits("QQuickWindow");
    });
}
