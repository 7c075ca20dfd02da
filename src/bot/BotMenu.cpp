/*
 * The constructor ties each item straight to a signal, so choosing one emits it without a handler
 * between. Only the first item is kept, for popup to relabel.
 */
#include "bot/BotMenu.h"

BotMenu::BotMenu() {
    listen_ = menu_.addAction(tr("Listen"), this, &BotMenu::listenChosen);
    menu_.addAction(tr("Show transcript"), this, &BotMenu::showTranscriptChosen);
    menu_.addAction(tr("History"), this, &BotMenu::historyChosen);
    menu_.addAction(tr("Settings…"), this, &BotMenu::settingsChosen);
    menu_.addSeparator();
    menu_.addAction(tr("Reset position"), this, &BotMenu::resetPositionChosen);
    menu_.addAction(tr("Hide"), this, &BotMenu::hideChosen);
    menu_.addAction(tr("Quit Susso"), this, &BotMenu::quitChosen);
}

// The label is set at opening and does not follow a later change in recording.
void BotMenu::popup(QPoint at, bool recording) {
    listen_->setText(recording ? tr("Stop listening") : tr("Listen"));
    menu_.popup(at);
}
