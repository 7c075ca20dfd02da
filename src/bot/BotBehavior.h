#pragma once

#include "bot/FaceTextures.h"

// The bot's attention: where it looks, when it blinks, which expression it holds. It follows
// the pointer while the pointer engages the bot, lingers when it leaves, and otherwise glances,
// thinks or emotes on its own. Chance and the hour come from Clock::shared().
class BotBehavior {
public:
    enum class Mode { idle, tracking, linger, thinking, emoting };

    BotBehavior();

    void updateMode(double dt, bool mouseEngaged, double mouseDirX, double mouseDirY);
    void applyGazeSmoothing(double dt);
    // True when a blink should start now.
    bool updateBlink(double dt);

    double gazeX = 0, gazeY = 0;
    FaceTextures::EyeExpression eye = FaceTextures::EyeExpression::neutral;
    FaceTextures::MouthShape mouth = FaceTextures::MouthShape::neutral;
    Mode mode = Mode::idle;
    double targetX = 0, targetY = 0;
    double idleActionTimer = 0;
    double modeTimer = 0;
    double timeUntilBlink = 0;
    double pendingDoubleBlink = -1;

private:
    void enterIdle(bool pickNewTargetNow);
    void pickIdleGlanceTarget();
    void tickIdleDirector(double dt);
    void applyRandomEmote();
};
