#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

class QQuickView;
class QQuickWindow;
namespace platform {
class WindowStates;
}

// The words heard so far while a hold's key is down, on one line in a small window under the
// bot, or, while the bot is hidden, where the transcript panel opens, as its collapsed bar. It
// never takes the keyboard or the pointer, so the words go nowhere but to the screen. Main
// thread only.
class HoldCaption : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
public:
    // Whether the caption shows at all; on unless turned off.
    static constexpr auto enabledKey = "holdCaption";
    static bool enabled();

    // `windowStates`, where there is one, puts the caption on every workspace.
    explicit HoldCaption(platform::WindowStates* windowStates, QObject* parent = nullptr);
    ~HoldCaption() override;

    // Shows `words` under `bot` (the bot window's frame) or, without one, in the panel's place.
    // Empty words, or the setting off, hide it.
    void show(const QString& words, std::optional<QRect> bot);

    QString text() const { return text_; }
    // The window, once it has been shown.
    QQuickWindow* window() const;

signals:
    void textChanged();

private:
    void makeWindow();
    void place(std::optional<QRect> bot);

    platform::WindowStates* windowStates_;
    std::unique_ptr<QQuickView> view_;
    QString text_;
};
