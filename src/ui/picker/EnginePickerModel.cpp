/*
 * Feeds the picker's rows from names and blurbs looked up by kind, cached statuses and the current
 * selection. kinds_ and statuses_ run in parallel, so one row number indexes both. The kinds, the
 * recommendation and the footer are read once at construction; after that only the statuses follow
 * EngineSources::changed. Requests from QML arrive as identifier strings, are checked here, and
 * either move the selection or go on to the sources.
 */
#include "ui/picker/EnginePickerModel.h"

#include "ui/picker/EngineSources.h"

#include <QtQml/qqmlextensionplugin.h>

// The picker's views come with its model.
Q_IMPORT_QML_PLUGIN(Susso_EnginePickerPlugin)

namespace {

QString showsName(EngineRowStatus::Shows shows) {
    switch (shows) {
    case EngineRowStatus::Shows::nothing: return QStringLiteral("nothing");
    case EngineRowStatus::Shows::ready: return QStringLiteral("ready");
    case EngineRowStatus::Shows::needsKey: return QStringLiteral("needsKey");
    case EngineRowStatus::Shows::download: return QStringLiteral("download");
    case EngineRowStatus::Shows::progress: return QStringLiteral("progress");
    case EngineRowStatus::Shows::checking: return QStringLiteral("checking");
    case EngineRowStatus::Shows::notReady: return QStringLiteral("notReady");
    }
    return {};
}

}  // namespace

EnginePickerModel::EnginePickerModel(EngineSources& sources, bool showsDelete, TranscriptionEngineKind selection,
                                     QObject* parent)
    : QAbstractListModel(parent),
      sources_(&sources),
      showsDelete_(showsDelete),
      selection_(selection),
      kinds_(sources.kinds()),
      recommended_(sources.recommended()),
      footer_(tr("This computer: %1").arg(sources.machineSummary())) {
    // Filled in the order of kinds_ and before changed is connected, because refresh compares with
    // statuses_[row] and needs an entry for each kind.
    for (TranscriptionEngineKind kind : kinds_) statuses_ << engineRowStatus(kind, sources.facts(kind), showsDelete_);
    connect(&sources, &EngineSources::changed, this, &EnginePickerModel::refresh);
}

// The list is flat: a valid parent is itself a row, and rows have no children.
int EnginePickerModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(kinds_.size()); }

QHash<int, QByteArray> EnginePickerModel::roleNames() const {
    // EnabledRole reaches QML as "pickable", so a delegate has to ask for that name.
    return {
        {IdentifierRole, "identifier"}, {NameRole, "name"},       {BlurbRole, "blurb"},
        {RecommendedRole, "recommended"}, {SelectedRole, "selected"}, {EnabledRole, "pickable"},
        {ShowsRole, "shows"},           {DownloadTitleRole, "downloadTitle"}, {FractionRole, "fraction"},
        {PercentRole, "percent"},       {ErrorRole, "error"},     {DeletableRole, "deletable"},
    };
}

QVariant EnginePickerModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= kinds_.size()) return {};
    const TranscriptionEngineKind kind = kinds_[index.row()];
    const EngineRowStatus& status = statuses_[index.row()];
    switch (role) {
    case IdentifierRole: return EngineKind::identifier(kind);
    case Qt::DisplayRole:
    case NameRole: return EngineKind::displayName(kind);
    case BlurbRole: return EngineKind::blurb(kind);
    case RecommendedRole: return kind == recommended_;
    case SelectedRole: return kind == selection_;
    case EnabledRole: return status.enabled;
    case ShowsRole: return showsName(status.shows);
    case DownloadTitleRole: return status.downloadTitle;
    case FractionRole: return status.fraction;
    case PercentRole: return status.percent;
    case ErrorRole: return status.error;
    case DeletableRole: return status.deletable;
    default: return {};
    }
}

QString EnginePickerModel::selection() const { return EngineKind::identifier(selection_); }

void EnginePickerModel::setSelection(const QString& identifier) {
    // Unlike select, this takes a known kind even when its row is dimmed or not listed; an unknown
    // identifier changes nothing.
    if (const auto kind = EngineKind::fromIdentifier(identifier)) setSelectedKind(*kind);
}

void EnginePickerModel::setSelectedKind(TranscriptionEngineKind kind) {
    if (kind == selection_) return;
    // Looked up before selection_ changes, so the old row can drop its mark. Moving from row 0 to
    // row 2 updates those two; a kind not listed gives -1 and is skipped, though selectionChanged
    // still goes out.
    const int before = rowOf(selection_);
    selection_ = kind;
    for (int row : {before, rowOf(kind)})
        if (row >= 0) emit dataChanged(index(row), index(row), {SelectedRole});
    emit selectionChanged();
}

EngineRowStatus EnginePickerModel::status(TranscriptionEngineKind kind) const {
    const int row = rowOf(kind);
    return row >= 0 ? statuses_[row] : EngineRowStatus{};
}

int EnginePickerModel::rowOf(TranscriptionEngineKind kind) const { return int(kinds_.indexOf(kind)); }

void EnginePickerModel::refresh() {
    if (!sources_) return;
    for (int row = 0; row < kinds_.size(); ++row) {
        EngineRowStatus now = engineRowStatus(kinds_[row], sources_->facts(kinds_[row]), showsDelete_);
        // Skipping equal statuses means the progress of one download updates its own row only. The
        // signal below names no roles, so views read the whole row again.
        if (now == statuses_[row]) continue;
        statuses_[row] = std::move(now);
        emit dataChanged(index(row), index(row));
    }
}

void EnginePickerModel::select(const QString& identifier) {
    const auto kind = EngineKind::fromIdentifier(identifier);
    // Being listed is tested before being enabled, so the default status of an unlisted kind does
    // not decide.
    if (!kind || rowOf(*kind) < 0 || !status(*kind).enabled) return;
    setSelectedKind(*kind);
}

void EnginePickerModel::download(const QString& identifier) {
    const auto kind = EngineKind::fromIdentifier(identifier);
    if (kind && sources_ && rowOf(*kind) >= 0) sources_->installModel(*kind);
}

void EnginePickerModel::cancel(const QString& identifier) {
    const auto kind = EngineKind::fromIdentifier(identifier);
    if (kind && sources_ && rowOf(*kind) >= 0) sources_->cancelDownload(*kind);
}

void EnginePickerModel::remove(const QString& identifier) {
    const auto kind = EngineKind::fromIdentifier(identifier);
    // deletable is the cached flag the row itself reports, computed with showsDelete_, so a
    // request obeys the same rule as the row.
    if (kind && sources_ && status(*kind).deletable) sources_->deleteModel(*kind);
}
