#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <optional>

class QWindow;

// Where the bot window sits, and remembering it: put back where it was left, kept at least half
// on the monitor it is on whoever moves it, dragged from monitor to monitor, resized about its
// centre, glided home to its corner. The place is saved once moves stop, and at once after a
// drag, a resize or a return home.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    explicit WindowPlacement(QWindow& window);

    // The saved size and place, back on the monitor it was left on while that one is still
    // there; with no saved place, the primary monitor's corner.
    void restore();
    // One step of a window drag; the first notes where the pointer and the window started.
    void drag();
    void endDrag();
    bool dragging() const { return dragStartPointer_.has_value(); }
    // A new size asked for by a resize gesture, kept about the window's centre.
    void resize(double width, double height);
    void saveFrame();
    // A short glide to the default corner of the monitor the bot is on.
    void glideHome();

private:
    void keepOnScreen();
    void savePlace(QPoint origin);

    QWindow& window_;
    QTimer saveTimer_;
    QPoint pendingSave_;
    std::optional<QPoint> dragStartPointer_;
    std::optional<QPoint> dragStartOrigin_;
};
