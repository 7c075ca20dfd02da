/*
 * Keeps the list and the detail in step with the history store. A change in the store or in the
 * search text runs refresh(), which filters the entries into the list model and then emits
 * detailChanged, so bindings read the detail again. The detail is not cached: its getters go
 * through detailEntry(), which looks in the store each time. Deletions go to the store and come
 * back through its change signal, while copies leave as copyRequested for a receiver to carry out.
 */
#include "ui/history/HistoryViewModel.h"

#include "core/Log.h"
#include "history/HistoryStore.h"
#include "ui/history/HistoryTexts.h"
#include <QCoreApplication>

// The list is flat, so a valid parent, which would be a row, has no children.
int HistoryListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    // isValid() already rules out negative rows, which leaves the upper bound to check.
    if (!index.isValid() || index.row() >= entries_.size()) return {};
    const HistoryEntry& entry = entries_[index.row()];
    switch (role) {
    case idRole: return entry.id.toString(QUuid::WithoutBraces);
    case dateRole: return HistoryTexts::rowDate(entry.createdAt);
    case textRole: return entry.text.isEmpty() ? QCoreApplication::translate("HistoryListModel", "(empty)") : entry.text;
    case sourceRole: return HistoryTexts::sourceLabel(entry.source);
    case durationRole: return HistoryTexts::rowDuration(entry.durationSeconds);
    }
    return {};
}

// QML delegates read the roles by these names, so renaming one breaks its bindings without a
// compile error.
QHash<int, QByteArray> HistoryListModel::roleNames() const {
    return {{idRole, "entryId"}, {dateRole, "dateText"}, {textRole, "bodyText"}, {sourceRole, "sourceLabel"},
            {durationRole, "durationText"}};
}

void HistoryListModel::setEntries(QList<HistoryEntry> entries) {
    // A reset makes attached views rebuild their rows, so a result that has not changed, such as
    // after a search letter that drops nothing, leaves them alone.
    if (entries == entries_) return;
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

HistoryViewModel::HistoryViewModel(HistoryStore& store, QObject* parent)
    : QObject(parent), store_(&store), list_(this) {
    connect(&store, &HistoryStore::entriesChanged, this, &HistoryViewModel::refresh);
    refresh();
}

void HistoryViewModel::refresh() {
    list_.setEntries(store_ ? HistoryTexts::filter(store_->entries(), searchText_) : QList<HistoryEntry>{});
    qCDebug(appLog).noquote() << QStringLiteral("history window: %1 of %2 shown").arg(list_.rowCount()).arg(storeCount());
    // Emitted even when the list stayed the same, because the store's count or its first entry can
    // change while the search hides the difference.
    emit detailChanged();
}

void HistoryViewModel::setSearchText(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    emit searchTextChanged();
    refresh();
}

QString HistoryViewModel::selectedId() const {
    return selectedId_ ? selectedId_->toString(QUuid::WithoutBraces) : QString();
}

void HistoryViewModel::setSelectedId(const QString& id) {
    const QUuid uuid(id);
    // Text that is not a UUID parses to a null one, so an empty or malformed id clears the
    // selection.
    const std::optional<QUuid> next = uuid.isNull() ? std::nullopt : std::optional(uuid);
    if (next == selectedId_) return;
    selectedId_ = next;
    emit selectedIdChanged();
    emit detailChanged();
}

int HistoryViewModel::storeCount() const { return store_ ? int(store_->entries().size()) : 0; }

std::optional<HistoryEntry> HistoryViewModel::find(const QUuid& id) const {
    if (!store_) return std::nullopt;
    for (const HistoryEntry& entry : store_->entries())
        if (entry.id == id) return entry;
    return std::nullopt;
}

// Falls back to the first entry only when nothing is selected. A selected id that is no longer in
// the store gives no detail at all.
std::optional<HistoryEntry> HistoryViewModel::detailEntry() const {
    // The detail looks in the whole store, so a search that hides the selection keeps it.
    if (selectedId_) return find(*selectedId_);
    if (!store_ || store_->entries().isEmpty()) return std::nullopt;
    return store_->entries().first();
}

QString HistoryViewModel::detailId() const {
    const auto entry = detailEntry();
    return entry ? entry->id.toString(QUuid::WithoutBraces) : QString();
}

QString HistoryViewModel::detailDate() const {
    const auto entry = detailEntry();
    return entry ? HistoryTexts::detailDate(entry->createdAt) : QString();
}

QString HistoryViewModel::detailLine() const {
    const auto entry = detailEntry();
    return entry ? HistoryTexts::detailLine(*entry) : QString();
}

QString HistoryViewModel::detailText() const {
    const auto entry = detailEntry();
    return entry ? entry->text : QString();
}

// The first text covers a store that has entries while the selected id is not among them.
QString HistoryViewModel::emptyDescription() const {
    return storeCount() > 0 ? tr("Pick one from the list.")
                            : tr("What Susso hears is kept here, on this computer only.");
}

void HistoryViewModel::copyEntry(const QString& id) {
    const QUuid uuid(id);
    if (uuid.isNull()) return;
    if (const auto entry = find(uuid)) emit copyRequested(entry->text);
}

void HistoryViewModel::deleteEntry(const QString& id) {
    const QUuid uuid(id);
    if (!uuid.isNull() && store_) store_->remove(uuid);
}

void HistoryViewModel::copyDetail() {
    if (const auto entry = detailEntry()) emit copyRequested(entry->text);
}

void HistoryViewModel::deleteDetail() {
    const auto entry = detailEntry();
    if (!entry || !store_) return;
    // The selection goes first, so when the store reports the removal the detail falls back to the
    // first remaining entry instead of looking for the deleted one. `entry` is a copy, so its id
    // stays usable.
    setSelectedId({});
    store_->remove(entry->id);
}

void HistoryViewModel::clearAll() {
    if (store_) store_->clear();
    setSelectedId({});
}
