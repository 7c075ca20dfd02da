#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <optional>

#include "core/Clock.h"

class HoldFlow;
class HotkeyRegistry;

// Escape during a hold drops the take: nothing reaches an engine or the history. The setting
// (CancelKey) chooses: off, one press, or a second press within two seconds (for users who
// lose long takes to a stray Escape). Escape is grabbed only while a hold records, so it stays every other
// program's key the rest of the time. `susso cancel` drops the take whatever the setting.
class HoldCancel : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds secondPressWithin{2000};

    // Follows `holds`, which must outlive it, and grabs the key through `hotkeys`.
    HoldCancel(HotkeyRegistry& hotkeys, QList<HoldFlow*> holds, QObject* parent = nullptr);

    // Drops what every hold records (the key, or the `cancel` command).
    void cancelHolds();

signals:
    // A take was dropped.
    void cancelled();

private:
    void follow();
    void keyPressed();

    HotkeyRegistry& hotkeys_;
    QList<QPointer<HoldFlow>> holds_;
    std::optional<Clock::TimePoint> firstPress_;
};
