// The history file as the app reads it: whole, then salvaging what it can. Every entry read
// must survive being saved and read again (the next start reads what this one saved), and a
// salvage keeps every entry of a file that decodes whole.
#include "FuzzSupport.h"
#include "history/HistoryEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto whole = HistoryJson::decode(json);
    const auto salvage = HistoryJson::decodeSalvaging(json);
    if (whole) {
        FUZZ_CHECK(salvage.has_value(), "a file that decodes whole can be salvaged");
        FUZZ_CHECK(salvage->entries == *whole && salvage->unreadable == 0, "a salvage of a sound file keeps it all");
        const QByteArray saved = HistoryJson::encode(*whole);
        const auto again = HistoryJson::decode(saved);
        FUZZ_CHECK(again.has_value(), "what was read can be saved and read again");
        FUZZ_CHECK(HistoryJson::encode(*again) == saved, "saving what was read back changes nothing");
    }
    if (salvage) {
        FUZZ_CHECK((salvage->unreadable == 0) == salvage->firstProblem.isEmpty(), "a left-out entry says why");
        const auto kept = HistoryJson::decode(HistoryJson::encode(salvage->entries));
        FUZZ_CHECK(kept.has_value() && kept->size() == salvage->entries.size(), "what was salvaged can be saved and read back");
    }
    return 0;
}
