// The history window's side of the windows: the window over the history store, opened when
// the hub asks (from the menu, the bot and the panel).
#include "app/AppDelegate.h"
#include "app/AppWindows.h"
#include "history/HistoryStore.h"
#include "platform/Desktop.h"
#include "ui/history/HistoryWindowController.h"

void AppWindows::createHistory() {
    auto copy = [&clipboard = *with_.desktop.clipboard](const QString& text) { clipboard.setString(text); };
    history_ = new HistoryWindowController(with_.history, copy, this);
    connect(&with_.hub, &AppDelegate::historyRequested, history_, &HistoryWindowController::show);
}
