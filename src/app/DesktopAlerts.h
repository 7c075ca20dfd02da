#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

class HotkeyRegistry;
class ModelDownloadState;
class PasteInjector;
namespace platform {
class Notifications;
}

// What the user must know while no Susso window is shown, said as a desktop notification: a
// dictation whose words could not be pasted and wait on the clipboard, a model download that
// finished or failed, a hotkey another program holds. The texts are Susso's own sentences;
// the words a person spoke never go into one.
class DesktopAlerts : public QObject {
    Q_OBJECT
public:
    // One model whose download is followed, under the name the user knows it by.
    struct Download {
        QString name;
        ModelDownloadState* state;
    };
    struct Sources {
        PasteInjector& injector;
        HotkeyRegistry& hotkeys;
        QList<Download> downloads;
    };

    // `windowShown` says whether a Susso window is on screen now; by default, whether any of
    // the app's windows (the bot's among them) is visible and not minimised.
    DesktopAlerts(platform::Notifications& notifications, Sources from,
                  std::function<bool()> windowShown = anyWindowShown, QObject* parent = nullptr);

    static bool anyWindowShown();

private:
    void follow(const Download& download);
    void tell(const QString& kind, const QString& summary, const QString& body);

    platform::Notifications& notifications_;
    HotkeyRegistry& hotkeys_;
    std::function<bool()> windowShown_;
    // The models with a download under way, by their state.
    QSet<const ModelDownloadState*> downloading_;
};
