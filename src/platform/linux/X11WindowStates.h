/*
 * Puts a window on all workspaces, whether or not it is already shown.
 */
#pragma once

#include "platform/WindowStates.h"

class X11WindowStates : public platform::WindowStates {
public:
    void keepOnAllWorkspaces(QWindow& window) override;
};
