/*
 * Holds the panel's notice and collapsed flag; each setter stores the new value before emitting,
 * so a connected slot already reads the new state.
 */
#include "ui/panel/PanelModel.h"

#include "core/Settings.h"

PanelModel::PanelModel(bool compact, QObject* parent) : QObject(parent), compact_(compact) {}

void PanelModel::setNotice(std::optional<PanelNotice> notice) {
    if (notice == notice_) return;
    notice_ = std::move(notice);
    emit noticeChanged();
}

void PanelModel::setCompact(bool compact) {
    Settings::setValue(QStringLiteral("panelCompact"), compact);
    if (compact == compact_) return;
    compact_ = compact;
    emit compactChanged();
}
