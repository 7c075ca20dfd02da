/*
 * Records one hotkey's new shortcut from key presses passed in by the view. Starting suspends the
 * registry's grabs, `keyPressed` then judges each key, and any end of recording lifts the
 * suspension before a shortcut is stored. The registry holds the shortcut itself; only the name,
 * the recording flag and the last refusal live here.
 */
#include "app/HotkeyRecorder.h"

#include "app/HotkeyRegistry.h"

#include <QKeyCombination>

namespace {

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
    case Qt::Key_Super_L: case Qt::Key_Super_R: case Qt::Key_Hyper_L: case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

}  // namespace


HotkeyRecorder::HotkeyRecorder(HotkeyRegistry& registry, QObject* parent) : QObject(parent), registry_(&registry) {
    connect(&registry, &HotkeyRegistry::shortcutChanged, this, [this](const QString& name) {
        if (name == name_) emit shortcutTextChanged();
    });
    connect(&registry, &HotkeyRegistry::errorsChanged, this, &HotkeyRecorder::errorChanged);
}

HotkeyRecorder::~HotkeyRecorder() {
    // A recorder destroyed in mid-recording must lift the suspension, or the hotkeys would stay
    // released.
    if (recording_ && registry_) registry_->setSuspended(false);
}

void HotkeyRecorder::setName(const QString& name) {
    if (name_ == name) return;
    // Done under the old name, so a recording begun for one hotkey can't end up as another's
    // shortcut.
    cancelRecording();
    name_ = name;
    setRefusal({});
    emit nameChanged();
    emit shortcutTextChanged();
    emit errorChanged();
}

QString HotkeyRecorder::shortcutText() const { return registry_ ? registry_->shortcutText(name_) : QString(); }

bool HotkeyRecorder::isDefault() const {
    return registry_ && registry_->shortcut(name_) == registry_->defaultShortcut(name_);
}

QString HotkeyRecorder::error() const {
    // A refused combination was not stored, so its reason goes before whatever the registry
    // reports for the shortcut in force.
    if (!refusal_.isEmpty()) return refusal_;
    return registry_ ? registry_->errorFor(name_) : QString();
}

void HotkeyRecorder::setRecording(bool recording) {
    if (recording_ == recording) return;
    recording_ = recording;
    // Start and end both pass through here, and the check above keeps the suspend calls paired.
    if (registry_) registry_->setSuspended(recording);
    emit recordingChanged();
}

void HotkeyRecorder::setRefusal(const QString& refusal) {
    if (refusal_ == refusal) return;
    refusal_ = refusal;
    emit errorChanged();
}

void HotkeyRecorder::startRecording() {
    if (!registry_ || name_.isEmpty()) return;
    setRefusal({});
    setRecording(true);
}

void HotkeyRecorder::cancelRecording() { setRecording(false); }

bool HotkeyRecorder::keyPressed(int key, int modifiers) {
    if (!recording_ || !registry_) return false;
    // Other flags, such as the keypad's, are dropped so they don't become part of the shortcut.
    const auto mods = Qt::KeyboardModifiers(modifiers) &
                      (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (isModifierKey(key)) return true;  // wait for the key that completes the combination
    // Just the bare key cancels: Ctrl+Escape goes on and can be recorded.
    if (!mods && key == Qt::Key_Escape) {
        cancelRecording();
        return true;
    }
    if (!mods && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        setRecording(false);
        // An empty combination stands for no shortcut.
        registry_->setShortcut(name_, QKeyCombination());
        return true;
    }
    const bool functionKey = key >= Qt::Key_F1 && key <= Qt::Key_F35;
    // Shift alone is not enough: Shift+A is refused and recording goes on for another try, while
    // F5 passes without modifiers.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !functionKey) {
        setRefusal(tr("Use Ctrl, Alt or Super with that key"));
        return true;
    }
    // Recording ends before the new shortcut is set, so it is grabbed at once.
    setRecording(false);
    const auto refused = registry_->setShortcut(name_, QKeyCombination(mods, Qt::Key(key)));
    setRefusal(refused.value_or(QString()));
    return true;
}

void HotkeyRecorder::resetToDefault() {
    cancelRecording();
    setRefusal({});
    if (registry_) registry_->resetToDefault(name_);
}
