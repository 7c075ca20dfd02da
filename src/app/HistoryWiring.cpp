// The history window's side of the windows: the window over the history store, opened when
// the hub asks (from the menu, the bot and the panel).
#include "app/AppDelegate.h"
#include "app/AppWindows.h"
#include "history/HistoryStore.h"
#include "platform/Clipboard.h"
#include "platform/Seam.h"
#include "ui/history/HistoryWindowController.h"

void AppWindows::createHistory() {
    auto copy = [](const QString& text) { platform::get<platform::Clipboard>().setString(text); };
    history_ = new HistoryWindowController(with_.history, copy, this);
    connect(&with_.hub, &AppDelegate::historyRequested, history_, &HistoryWindowController::show);
}
