#pragma once

#include <QString>
#include <optional>

// A one-line message for the transcript panel, with the button it offers, if any.
struct PanelNotice {
    enum class Action { openAccessibility, openSettings };

    QString text;
    std::optional<Action> action;

    bool operator==(const PanelNotice&) const = default;
};
