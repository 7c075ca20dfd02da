/*
 * Builds the bot, caption, panel, settings and history windows at construction; the first-run
 * window waits until the hub asks for it.
 */
#include "app/AppWindows.h"

#include "app/AppDelegate.h"
#include "bot/CompanionWindowController.h"
#include "ui/panel/TranscriptPanelController.h"

AppWindows::AppWindows(Collaborators with, QObject* parent) : QObject(parent), with_(with) {
    createCompanion();
    createCaption();
    createPanel();
    createSettings();
    createHistory();
    connect(&with_.hub, &AppDelegate::firstRunRequested, this, &AppWindows::openFirstRun);
}

AppWindows::~AppWindows() = default;
