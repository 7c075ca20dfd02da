#pragma once

#include "ui/panel/PanelNotice.h"

#include <QObject>
#include <optional>

// What the transcript panel shows besides the session: its notice and whether it is collapsed.
class PanelModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY noticeChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged)
public:
    explicit PanelModel(bool compact, QObject* parent = nullptr);

    const std::optional<PanelNotice>& notice() const { return notice_; }
    QString noticeText() const { return notice_ ? notice_->text : QString(); }
    // Announces only a different notice.
    void setNotice(std::optional<PanelNotice> notice);

    bool compact() const { return compact_; }
    // Every assignment is remembered in "panelCompact", changed or not.
    void setCompact(bool compact);

signals:
    void noticeChanged();
    void compactChanged();

private:
    std::optional<PanelNotice> notice_;
    bool compact_ = false;
};
