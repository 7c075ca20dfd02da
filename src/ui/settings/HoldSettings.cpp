/*
 * Mirrors the stored hold settings in members for the window to bind to. reload() fills them; each
 * setter drops a value equal to the member, then updates the member, writes the setting and emits
 * changed(). That one signal serves the properties together, so a listener reads them all again.
 */
#include "ui/settings/HoldSettings.h"

#include "core/Settings.h"
#include "services/CancelKey.h"
#include "services/SoundCues.h"
#include "ui/caption/HoldCaption.h"

#include <algorithm>

namespace {
// The position is the property's index, so the order has to match the meanings given for
// cancelKeyIndex.
const CancelKey::Mode byIndex[] = {CancelKey::Mode::off, CancelKey::Mode::escape, CancelKey::Mode::escapeTwice};
}  // namespace

HoldSettings::HoldSettings(bool escapeCatchable, QObject* parent) : QObject(parent), escapeCatchable_(escapeCatchable) {
    reload();
}

void HoldSettings::reload() {
    const CancelKey::Mode mode = CancelKey::mode();
    int index = int(std::find(std::begin(byIndex), std::end(byIndex), mode) - std::begin(byIndex));
    const bool soundsOn = SoundCues::enabled();
    const int volume = SoundCues::volume();
    const bool captionOn = HoldCaption::enabled();
    // All four are compared first and assigned before the signal, so a listener doesn't see a mix
    // of old and new values.
    if (index == cancelKeyIndex_ && soundsOn == sounds_ && volume == soundVolume_ && captionOn == caption_) return;
    cancelKeyIndex_ = index;
    sounds_ = soundsOn;
    soundVolume_ = volume;
    caption_ = captionOn;
    emit changed();
}

void HoldSettings::setCancelKeyIndex(int index) {
    if (index < 0 || index > 2 || index == cancelKeyIndex_) return;
    cancelKeyIndex_ = index;
    CancelKey::setMode(byIndex[index]);
    emit changed();
}

// With Escape set to do nothing there is nothing to work around, so the note stays empty then too.
QString HoldSettings::cancelNote() const {
    if (escapeCatchable_ || cancelKeyIndex_ == 0) return {};
    return tr("This desktop keeps Escape to itself. To drop a take, bind a key to \u201csusso cancel\u201d in its "
              "keyboard settings.");
}

void HoldSettings::setSounds(bool on) {
    if (on == sounds_) return;
    sounds_ = on;
    Settings::setValue(QString::fromLatin1(SoundCues::enabledKey), on);
    emit changed();
}

void HoldSettings::setSoundVolume(int volume) {
    // Clamped before the comparison: 130 becomes 100, and does nothing if the volume is 100
    // already.
    volume = std::clamp(volume, 0, 100);
    if (volume == soundVolume_) return;
    soundVolume_ = volume;
    Settings::setValue(QString::fromLatin1(SoundCues::volumeKey), volume);
    emit changed();
}

void HoldSettings::setCaption(bool on) {
    if (on == caption_) return;
    caption_ = on;
    Settings::setValue(QString::fromLatin1(HoldCaption::enabledKey), on);
    emit changed();
}
