#pragma once

#include <QString>
#include <optional>

// A one-line message for the transcript panel, with the button it offers, if any.
struct PanelNotice {
    enum class Action {
        showTypingHelp,
        openSettings,
        // Both send `recording` to an engine again; the notice also offers to discard it.
        tryAgain,
        transcribeRecording,
    };

    QString text;
    std::optional<Action> action;
    // The kept recording the action works on (a path), for tryAgain and transcribeRecording.
    QString recording;

    bool operator==(const PanelNotice&) const = default;
};
