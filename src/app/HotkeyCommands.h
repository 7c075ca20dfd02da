#pragma once

#include "core/Error.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class HotkeyRegistry;

// The hotkeys as commands: "press NAME", "release NAME", "toggle NAME" and "cancel", sent by
// `susso press …` to the running instance, so that any desktop can bind its own keys to
// Susso's hotkeys. A hold started by "toggle" ends with the next "toggle" of the same name;
// a name that does nothing on key up (toggleListen, showPanel) acts at every toggle.
// "cancel" ends every hold these commands started, dropping what was recorded. The names, and
// whether each acts on key up, are the registry's; what a command does is announced.
class HotkeyCommands : public QObject {
    Q_OBJECT
public:
    struct Command {
        QString verb;  // press, release, toggle, cancel
        QString name;  // empty for cancel
        QString line() const { return name.isEmpty() ? verb : verb + u' ' + name; }
    };

    explicit HotkeyCommands(const HotkeyRegistry& hotkeys, QObject* parent = nullptr);

    // Reads a command from its words ("press", "pasteDictate"); fails with the sentence to show.
    static Result<Command> parse(const QStringList& words, const QStringList& names);
    // Runs one command line as received; fails with the sentence the sender prints.
    Result<void> run(const QString& line);

    bool isHeld(const QString& name) const { return held_.contains(name); }

signals:
    // A hotkey's key went down or up, as its command says.
    void keyChanged(const QString& name, bool down);
    // Every hold should end, dropping what it recorded.
    void cancelRequested();

private:
    const HotkeyRegistry& hotkeys_;
    QSet<QString> held_;
};
