// The history window's side of the windows: the window over the history store, opened when
// the hub asks (from the menu, the bot and the panel).
#include "app/AppDelegate.h"
#include "app/AppWindows.h"
#include "history/HistoryStore.h"
#include "platform/Desktop.h"
#include "ui/history/HistoryViewModel.h"
#include "ui/history/HistoryWindowController.h"

void AppWindows::createHistory() {
    history_ = new HistoryWindowController(with_.history, this);
    connect(&history_->model(), &HistoryViewModel::copyRequested, this,
            [&clipboard = *with_.desktop.clipboard](const QString& text) { clipboard.setString(text); });
    connect(&with_.hub, &AppDelegate::historyRequested, history_, &HistoryWindowController::show);
}
