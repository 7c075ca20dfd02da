#pragma once

#include "engines/TranscriptionEngineKind.h"
#include "ui/picker/EngineRowStatus.h"

#include <QAbstractListModel>
#include <QPointer>

class EngineSources;

// The rows of the engine picker: one per engine supported here, with its name, blurb, the
// badge of the recommended engine and its status, kept current from the engine sources. The
// picker only changes its own selection; storing the choice is the embedding window's job.
// Main thread only. A window embeds it like this:
//
//   auto* sources = new LiveEngineSources(engines, keys, this);
//   picker_ = new EnginePickerModel(*sources, /*showsDelete*/ true, TranscriptionSettings::defaultEngine(), this);
//   connect(picker_, &EnginePickerModel::selectionChanged, this,
//           [this] { TranscriptionSettings::setDefaultEngine(picker_->selectedKind()); });
//
// and in QML: `import Susso.EnginePicker` … `EnginePicker { width: …; picker: controller.picker }`.
class EnginePickerModel : public QAbstractListModel {
    Q_OBJECT
    // The stored identifier of the chosen engine ("whisper-local").
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(bool showsDelete READ showsDelete CONSTANT)
    Q_PROPERTY(QString footer READ footer CONSTANT)
public:
    enum Role {
        IdentifierRole = Qt::UserRole + 1,
        NameRole,
        BlurbRole,
        RecommendedRole,
        SelectedRole,
        EnabledRole,
        ShowsRole,  // "nothing", "ready", "needsKey", "download", "progress", "checking" or "notReady"
        DownloadTitleRole,
        FractionRole,
        PercentRole,
        ErrorRole,
        DeletableRole,
    };

    EnginePickerModel(EngineSources& sources, bool showsDelete, TranscriptionEngineKind selection,
                      QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString selection() const;
    void setSelection(const QString& identifier);
    TranscriptionEngineKind selectedKind() const { return selection_; }
    void setSelectedKind(TranscriptionEngineKind kind);
    bool showsDelete() const { return showsDelete_; }
    QString footer() const { return footer_; }

    QList<TranscriptionEngineKind> kinds() const { return kinds_; }
    TranscriptionEngineKind recommended() const { return recommended_; }
    // The current status of a row (a default status for a kind not listed).
    EngineRowStatus status(TranscriptionEngineKind kind) const;

    // A tap on a row: picks it, unless it is dimmed.
    Q_INVOKABLE void select(const QString& identifier);
    Q_INVOKABLE void download(const QString& identifier);
    Q_INVOKABLE void cancel(const QString& identifier);
    // Only where deleting is offered and the model is installed.
    Q_INVOKABLE void remove(const QString& identifier);

signals:
    void selectionChanged();

private:
    void refresh();
    int rowOf(TranscriptionEngineKind kind) const;

    QPointer<EngineSources> sources_;
    bool showsDelete_;
    TranscriptionEngineKind selection_;
    QList<TranscriptionEngineKind> kinds_;
    QList<EngineRowStatus> statuses_;
    TranscriptionEngineKind recommended_;
    QString footer_;
};
