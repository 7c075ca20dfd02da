#pragma once

#include "history/HistoryEntry.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <functional>

class HistoryStore;

// The saved transcripts as the history window's list shows them: the store's entries that
// match the search, newest first.
class HistoryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { idRole = Qt::UserRole + 1, dateRole, textRole, sourceRole, durationRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEntries(QList<HistoryEntry> entries);
    const QList<HistoryEntry>& entries() const { return entries_; }

private:
    QList<HistoryEntry> entries_;
};

// The state behind the history window: the search, the selection and the entry the detail
// shows, over the history store. The search and the selection outlive closing the window.
class HistoryViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectedIdChanged)
    Q_PROPERTY(QAbstractListModel* entries READ entries CONSTANT)
    Q_PROPERTY(int storeCount READ storeCount NOTIFY detailChanged)
    // The entry the detail shows: the selected one, or the newest while nothing is selected.
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY detailChanged)
    Q_PROPERTY(QString detailId READ detailId NOTIFY detailChanged)
    Q_PROPERTY(QString detailDate READ detailDate NOTIFY detailChanged)
    Q_PROPERTY(QString detailLine READ detailLine NOTIFY detailChanged)
    Q_PROPERTY(QString detailText READ detailText NOTIFY detailChanged)
    Q_PROPERTY(QString emptyDescription READ emptyDescription NOTIFY detailChanged)

public:
    // Lists the entries of `store`, which must outlive it.
    explicit HistoryViewModel(HistoryStore& store, QObject* parent = nullptr);

    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    QString selectedId() const;
    void setSelectedId(const QString& id);
    HistoryListModel* entries() { return &list_; }
    int storeCount() const;

    std::optional<HistoryEntry> detailEntry() const;
    bool hasDetail() const { return detailEntry().has_value(); }
    QString detailId() const;
    QString detailDate() const;
    QString detailLine() const;
    QString detailText() const;
    QString emptyDescription() const;

    // The row's context menu: the selection stays as it is.
    Q_INVOKABLE void copyEntry(const QString& id);
    Q_INVOKABLE void deleteEntry(const QString& id);
    // The detail's buttons: deleting moves the detail to the newest remaining entry.
    Q_INVOKABLE void copyDetail();
    Q_INVOKABLE void deleteDetail();
    Q_INVOKABLE void clearAll();

signals:
    // The user copies an entry's text.
    void copyRequested(const QString& text);
    void searchTextChanged();
    void selectedIdChanged();
    void detailChanged();

private:
    void refresh();
    std::optional<HistoryEntry> find(const QUuid& id) const;

    QPointer<HistoryStore> store_;
    HistoryListModel list_;
    QString searchText_;
    std::optional<QUuid> selectedId_;
};
