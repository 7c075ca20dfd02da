#pragma once

#include "platform/HotkeyGrabber.h"

#include <QList>
#include <map>
#include <set>

// Global hotkeys without a desktop: a test presses and releases combinations by hand, and
// marks combinations as held by another program.
class FakeHotkeyGrabber : public platform::HotkeyGrabber {
public:
    void setHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
    Outcome grab(int id, QKeyCombination keys) override;
    void release(int id) override;

    // The key of a grabbed combination goes down, or up after it went down; false when nothing
    // holds it.
    bool press(QKeyCombination keys);
    bool release(QKeyCombination keys);
    bool isGrabbed(QKeyCombination keys) const;
    // The grab of `keys` ends by itself, as when the keyboard changed under it.
    bool lose(QKeyCombination keys, Outcome why);

    std::map<int, QKeyCombination> grabs;
    std::set<int> held;
    QList<QKeyCombination> takenByOthers;

private:
    Handlers handlers_;
};
