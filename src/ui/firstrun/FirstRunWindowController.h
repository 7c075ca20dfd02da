#pragma once

#include "ui/WindowHost.h"
#include "ui/firstrun/FirstRunController.h"

#include <QObject>
#include <QPointer>

class EngineSources;

// The onboarding window: "Welcome to Susso", 520 × 470, fixed, built on first show. Closing it
// at any step ends onboarding as "Done" does, only without starting a download. `done` is
// emitted once, after the window has gone, from the event loop (so a receiver may delete this).
class FirstRunWindowController : public QObject {
    Q_OBJECT
public:
    // The engine rows come from `sources`, which must outlive this.
    FirstRunWindowController(FirstRunController::Checks checks, FirstRunController::Texts texts, EngineSources& sources,
                             QObject* parent = nullptr);
    ~FirstRunWindowController() override;

    // Opens the window at a step. With a window already open, step 0 only brings it to the
    // front; another step opens a fresh window there.
    void show(int startStep = 0);
    WindowHost* host() const { return host_; }
    FirstRunController* controller() const { return controller_; }

signals:
    void done();
    // Passed on from the window's controller.
    void soundSettingsRequested();
    void typingSettingsRequested();

private:
    void build(int startStep);
    void drop();
    void finished();

    FirstRunController::Checks checks_;
    FirstRunController::Texts texts_;
    EngineSources& sources_;
    QPointer<FirstRunController> controller_;
    QPointer<WindowHost> host_;
    bool doneCalled_ = false;
};
