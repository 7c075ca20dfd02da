#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QProcess>
#include <QString>
#include <optional>

// Which window sway has focused, kept current by following sway's window events
// (`swaymsg -t subscribe -m '["window"]'`) for as long as Susso runs, so that asking does not
// run swaymsg at the moment of a paste. Made on the main thread; answers on any thread.
class SwayFocus : public QObject {
    Q_OBJECT
public:
    SwayFocus();
    ~SwayFocus() override;

    // The focused window's app_id (or X11 class, through XWayland), lower-cased; nothing until
    // sway has said, or when the follower stopped.
    std::optional<QString> focusedClass() const;

    // The class a window event gives the focus to: nothing when the event is not a focus change.
    static std::optional<QString> focusedBy(const QJsonObject& event);
    // The class of a container of sway's tree (app_id, else the X11 class), lower-cased.
    static QString classOf(const QJsonObject& container);
    // The whole JSON objects at the start of `stream`, taken out of it; a part of one stays.
    static QList<QByteArray> takeObjects(QByteArray& stream);

private:
    void readEvents();
    void store(std::optional<QString> focused);

    QProcess follower_;
    QByteArray pending_;
    mutable QMutex lock_;
    std::optional<QString> focused_;
};
