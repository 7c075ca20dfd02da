#pragma once

#include <QQuickView>

class BotGestures;

// The bot's window: frameless, see-through, above other windows, never taking the keyboard. Its
// pointer events go to the gestures and nowhere else.
class CompanionWindow : public QQuickView {
    Q_OBJECT
public:
    CompanionWindow(QQmlEngine* engine, BotGestures& gestures);

signals:
    // The window was exposed or hidden, minimised or restored.
    void showingChanged(bool showing);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void exposeEvent(QExposeEvent* e) override;

private:
    BotGestures& gestures_;
    bool showing_ = false;
};
