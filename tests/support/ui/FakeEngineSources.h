/*
 * Answers from values given at construction or through set(), and logs install, cancel and delete
 * requests in `calls` without acting on them. A test that needs the outcome of a request has to
 * set() the new facts itself.
 */
#pragma once

#include "ui/picker/EngineSources.h"

#include <QMap>

// Engines as the picker and the first-run window see them, set by hand; records the actions.
class FakeEngineSources : public EngineSources {
    Q_OBJECT
public:
    explicit FakeEngineSources(QList<TranscriptionEngineKind> kinds = EngineKind::allCases(),
                               TranscriptionEngineKind recommended = TranscriptionEngineKind::whisperLocal);

    QList<TranscriptionEngineKind> kinds() const override { return kinds_; }
    TranscriptionEngineKind recommended() const override { return recommended_; }
    QString machineSummary() const override { return QStringLiteral("Test CPU \u00B7 16 GB"); }
    // An engine that was never set gets default-constructed facts.
    EngineFacts facts(TranscriptionEngineKind kind) const override { return facts_.value(kind); }

    // An entry is the verb, a space and the engine's identifier, in call order; the facts stay as
    // they are and changed() is not emitted.
    void installModel(TranscriptionEngineKind kind) override { calls << QStringLiteral("install ") + EngineKind::identifier(kind); }
    void cancelDownload(TranscriptionEngineKind kind) override { calls << QStringLiteral("cancel ") + EngineKind::identifier(kind); }
    void deleteModel(TranscriptionEngineKind kind) override { calls << QStringLiteral("delete ") + EngineKind::identifier(kind); }

    // Replaces an engine's facts and announces the change.
    void set(TranscriptionEngineKind kind, EngineFacts facts);

    QStringList calls;

private:
    QList<TranscriptionEngineKind> kinds_;
    TranscriptionEngineKind recommended_;
    QMap<TranscriptionEngineKind, EngineFacts> facts_;
};
