#include "support/FakeSyntheticInput.h"

#include "platform/Seam.h"

FakeSyntheticInput& FakeSyntheticInput::install() {
    auto fake = std::make_shared<FakeSyntheticInput>();
    platform::install<platform::SyntheticInput>(fake);
    return *fake;
}

void FakeSyntheticInput::pressPaste() {
    ++pastes;
    events << QStringLiteral("Ctrl+V");
    if (onPaste) onPaste();
}

void FakeSyntheticInput::pressCopy() {
    ++copies;
    events << QStringLiteral("Ctrl+C");
    if (onCopy) onCopy();
}

Result<void> FakeSyntheticInput::typeText(const QString& text) {
    typed << text;
    events << QStringLiteral("type:") + text;
    if (typingError) return std::unexpected(*typingError);
    return {};
}
