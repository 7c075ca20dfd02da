#pragma once

#include "ui/WindowHost.h"
#include "ui/firstrun/FirstRunController.h"

#include <QObject>
#include <QPointer>
#include <functional>

class EngineSources;

// The onboarding window: "Welcome to Susso", 520 × 470, fixed, built on first show. Closing it
// at any step ends onboarding as "Done" does, only without starting a download. The hub's
// `onDone` runs once, after the window has gone, from the event loop (so it may delete this).
class FirstRunWindowController : public QObject {
    Q_OBJECT
public:
    // The engine rows come from `sources`, which must outlive this.
    FirstRunWindowController(FirstRunController::Services services, EngineSources& sources, std::function<void()> onDone,
                             QObject* parent = nullptr);
    ~FirstRunWindowController() override;

    // Opens the window at a step. With a window already open, step 0 only brings it to the
    // front; another step opens a fresh window there.
    void show(int startStep = 0);
    WindowHost* host() const { return host_; }
    FirstRunController* controller() const { return controller_; }

private:
    void build(int startStep);
    void drop();
    void finished();

    FirstRunController::Services services_;
    std::function<void()> onDone_;
    EngineSources& sources_;
    QPointer<FirstRunController> controller_;
    QPointer<WindowHost> host_;
    bool doneCalled_ = false;
};
