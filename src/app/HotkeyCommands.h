#pragma once

#include "core/Error.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

// The hotkeys as commands: "press NAME", "release NAME", "toggle NAME" and "cancel", sent by
// `susso press …` to the running instance, so that any desktop can bind its own keys to
// Susso's hotkeys. A hold started by "toggle" ends with the next "toggle" of the same name;
// a name that does nothing on key up (toggleListen, showPanel) acts at every toggle.
// "cancel" ends every hold these commands started, dropping what was recorded.
class HotkeyCommands {
public:
    struct Actions {
        std::function<void(const QString& name, bool down)> key;
        std::function<bool(const QString& name)> hasKeyUp;
        std::function<void()> cancelHolds;
    };

    struct Command {
        QString verb;  // press, release, toggle, cancel
        QString name;  // empty for cancel
        QString line() const { return name.isEmpty() ? verb : verb + u' ' + name; }
    };

    HotkeyCommands(QStringList names, Actions actions);

    // Reads a command from its words ("press", "pasteDictate"); fails with the sentence to show.
    static Result<Command> parse(const QStringList& words, const QStringList& names);
    // Runs one command line as received; fails with the sentence the sender prints.
    Result<void> run(const QString& line);

    bool isHeld(const QString& name) const { return held_.contains(name); }

private:
    QStringList names_;
    Actions actions_;
    QSet<QString> held_;
};
