#include "bot/BotMenu.h"

BotMenu::BotMenu() {
    listen_ = menu_.addAction(QStringLiteral("Listen"), this, &BotMenu::listenChosen);
    menu_.addAction(QStringLiteral("Show transcript"), this, &BotMenu::showTranscriptChosen);
    menu_.addAction(QStringLiteral("History"), this, &BotMenu::historyChosen);
    menu_.addAction(QStringLiteral("Settings…"), this, &BotMenu::settingsChosen);
    menu_.addSeparator();
    menu_.addAction(QStringLiteral("Reset position"), this, &BotMenu::resetPositionChosen);
    menu_.addAction(QStringLiteral("Hide"), this, &BotMenu::hideChosen);
    menu_.addAction(QStringLiteral("Quit Susso"), this, &BotMenu::quitChosen);
}

void BotMenu::popup(QPoint at, bool recording) {
    listen_->setText(recording ? QStringLiteral("Stop listening") : QStringLiteral("Listen"));
    menu_.popup(at);
}
