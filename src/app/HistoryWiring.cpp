// The history window's side of the hub: the window over the history store, opened from the
// menu, the bot and the panel.
#include "app/AppDelegate.h"
#include "history/HistoryStore.h"
#include "platform/Desktop.h"
#include "ui/history/HistoryWindowController.h"

void AppDelegate::createHistory() {
    // A stand-in registered before launch (the hub's own tests) keeps its place.
    if (windows_.showHistory) return;

    auto copy = [&clipboard = *with_.desktop.clipboard](const QString& text) { clipboard.setString(text); };
    QPointer<HistoryWindowController> window = new HistoryWindowController(with_.history, copy, this);
    windows_.showHistory = [window] {
        if (window) window->show();
    };
}
