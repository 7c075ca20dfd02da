#pragma once

#include "platform/HotkeyGrabber.h"

#include <QList>
#include <map>

// Global hotkeys without a desktop: a test presses and releases combinations by hand, and
// marks combinations as held by another program.
class FakeHotkeyGrabber : public platform::HotkeyGrabber {
public:
    static FakeHotkeyGrabber& install();

    void setHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
    Outcome grab(int id, QKeyCombination keys) override;
    void release(int id) override { grabs.erase(id); }

    // The key of a grabbed combination goes down or up; false when nothing holds it.
    bool press(QKeyCombination keys);
    bool release(QKeyCombination keys);
    bool isGrabbed(QKeyCombination keys) const;

    std::map<int, QKeyCombination> grabs;
    QList<QKeyCombination> takenByOthers;

private:
    Handlers handlers_;
};
