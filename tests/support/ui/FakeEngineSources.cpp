/*
 * Stores the new facts before it emits changed(), so a listener that reads them back gets the new
 * ones.
 */
#include "support/ui/FakeEngineSources.h"

FakeEngineSources::FakeEngineSources(QList<TranscriptionEngineKind> kinds, TranscriptionEngineKind recommended)
    : kinds_(std::move(kinds)), recommended_(recommended) {}

void FakeEngineSources::set(TranscriptionEngineKind kind, EngineFacts facts) {
    facts_[kind] = std::move(facts);
    emit changed();
}
