#pragma once

#include "engines/TranscriptionEngineKind.h"
#include "ui/picker/EngineRowStatus.h"

#include <QList>
#include <QObject>
#include <QString>

class KeyState;
class ModelDownloadState;
class TranscriptionEngineRegistry;

// Where the picker (and the first-run window) read the engines from and send the buttons'
// actions to. The live one follows the app's engines and key state; tests give their own.
// Main thread only.
class EngineSources : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The engines supported here, in listing order.
    virtual QList<TranscriptionEngineKind> kinds() const = 0;
    virtual TranscriptionEngineKind recommended() const = 0;
    // "Intel(R) Core(TM) i5 · 16 GB"
    virtual QString machineSummary() const = 0;
    virtual EngineFacts facts(TranscriptionEngineKind kind) const = 0;

    virtual void installModel(TranscriptionEngineKind kind) = 0;
    virtual void cancelDownload(TranscriptionEngineKind kind) = 0;
    virtual void deleteModel(TranscriptionEngineKind kind) = 0;

signals:
    // Something that facts() reads has changed.
    void changed();
};

// The app's engines, the key state and this computer's profile (the engines and the key state
// must outlive it).
class LiveEngineSources : public EngineSources {
    Q_OBJECT
public:
    LiveEngineSources(TranscriptionEngineRegistry& engines, KeyState& keys, QObject* parent = nullptr);

    QList<TranscriptionEngineKind> kinds() const override;
    TranscriptionEngineKind recommended() const override;
    QString machineSummary() const override;
    EngineFacts facts(TranscriptionEngineKind kind) const override;

    void installModel(TranscriptionEngineKind kind) override;
    void cancelDownload(TranscriptionEngineKind kind) override;
    void deleteModel(TranscriptionEngineKind kind) override;

private:
    // The model state of an on-device engine; null for the cloud ones.
    ModelDownloadState* modelState(TranscriptionEngineKind kind) const;

    TranscriptionEngineRegistry& engines_;
    KeyState& keys_;
    QList<TranscriptionEngineKind> kinds_;
};
