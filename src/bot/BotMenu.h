#pragma once

#include <QMenu>
#include <QObject>

class QAction;

// The bot's context menu. Each item announces its choice; the first reads "Stop listening"
// while a recording runs.
class BotMenu : public QObject {
    Q_OBJECT
public:
    BotMenu();

    void popup(QPoint at, bool recording);

signals:
    void listenChosen();
    void showTranscriptChosen();
    void historyChosen();
    void settingsChosen();
    void resetPositionChosen();
    void hideChosen();
    void quitChosen();

private:
    QMenu menu_;
    QAction* listen_ = nullptr;
};
