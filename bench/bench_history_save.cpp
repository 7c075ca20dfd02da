// Saving a full history: how long an add holds the main thread (the store hands the writer a
// shared copy of the list), and the encode-and-write that runs off it.
#include "BenchMain.h"
#include "core/AtomicFile.h"
#include "history/HistoryStore.h"

#include <QTemporaryDir>

namespace {

HistoryEntry sample(int i) {
    return HistoryEntry::make(QStringLiteral("Entry %1: a sentence or two of dictated text, about as long as most are. ").arg(i).repeated(3),
                              8.5, 1, HistoryEntry::Source::dictate, QStringLiteral("whisper-local"));
}

QList<HistoryEntry> full() {
    QList<HistoryEntry> entries;
    for (int i = 0; i < HistoryStore::maxEntries; ++i) entries << sample(i);
    return entries;
}

// The main thread's share of one add to a full store: insert, trim, hand over the encoder.
void BM_AddToFullStore_MainThread(benchmark::State& state) {
    QTemporaryDir dir;
    HistoryStore store(dir.path());
    for (int i = 0; i < HistoryStore::maxEntries; ++i) store.add(sample(i));
    int n = 0;
    for (auto _ : state) store.add(sample(n++));
    store.flushSync();
}
BENCHMARK(BM_AddToFullStore_MainThread)->Unit(benchmark::kMicrosecond);

// The background write of 1000 entries: encode, then the atomic write with its fsyncs.
void BM_EncodeFullHistory(benchmark::State& state) {
    const QList<HistoryEntry> entries = full();
    for (auto _ : state) benchmark::DoNotOptimize(HistoryJson::encode(entries));
}
BENCHMARK(BM_EncodeFullHistory)->Unit(benchmark::kMillisecond);

void BM_WriteFullHistory(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray bytes = HistoryJson::encode(full());
    state.counters["bytes"] = double(bytes.size());
    for (auto _ : state) benchmark::DoNotOptimize(writeFileAtomically(dir.filePath("history.json"), bytes));
}
BENCHMARK(BM_WriteFullHistory)->Unit(benchmark::kMillisecond);

void BM_DecodeFullHistory(benchmark::State& state) {
    const QByteArray bytes = HistoryJson::encode(full());
    for (auto _ : state) benchmark::DoNotOptimize(HistoryJson::decode(bytes));
}
BENCHMARK(BM_DecodeFullHistory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
