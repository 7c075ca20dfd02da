// The bodies and headers the services send back: ElevenLabs' transcription, an OpenAI-shaped
// transcription and chat completion, a model list, and the model hub's Content-Range. The first
// byte picks the reader; the rest is what the server sent.
#include "FuzzSupport.h"
#include "engines/ServiceReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray body(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 5) {
    case 0: {
        const auto text = ServiceReplies::scribeText(body);
        if (text) FUZZ_CHECK(*text == text->trimmed(), "a transcript comes trimmed");
        else FUZZ_CHECK(!text.error().message.isEmpty(), "a failure says why");
        break;
    }
    case 1: {
        const QString kept = ServiceReplies::keepLatinScript(QString::fromUtf8(body));
        FUZZ_CHECK(ServiceReplies::keepLatinScript(kept) == kept, "what is kept stays kept");
        FUZZ_CHECK(!kept.contains(QStringLiteral("  ")), "runs of spaces are folded");
        break;
    }
    case 2: {
        if (const auto text = ServiceReplies::jsonText(body)) FUZZ_CHECK(*text == text->trimmed(), "a transcript comes trimmed");
        (void)ServiceReplies::chatContent(body);
        break;
    }
    case 3: {
        for (const QString& id : ServiceReplies::modelIds(body)) FUZZ_CHECK(!id.isEmpty(), "a listed model has a name");
        break;
    }
    case 4: {
        if (const auto range = ServiceReplies::contentRange(body)) {
            FUZZ_CHECK(range->first >= 0, "a range starts inside the file");
            FUZZ_CHECK(range->second == -1 || range->first < range->second, "a range starts before the file ends");
        }
        break;
    }
    }
    return 0;
}
