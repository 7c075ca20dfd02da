// The words heard while a hold's key is down reach the caption, which stands under the bot
// while the bot is shown.
#include "app/AppWindows.h"

#include "bot/CompanionWindowController.h"
#include "dictation/HoldFlow.h"
#include "platform/Desktop.h"
#include "ui/caption/HoldCaption.h"

void AppWindows::createCaption() {
    caption_ = new HoldCaption(with_.desktop.windowStates.get(), this);
    for (HoldFlow* flow : {with_.dictation, with_.rewrite})
        if (flow)
            connect(flow, &HoldFlow::heardSoFarChanged, caption_, [this, flow] {
                caption_->show(flow->heardSoFar(), companion_ ? companion_->frame() : std::nullopt);
            });
}
