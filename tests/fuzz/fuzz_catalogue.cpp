// The catalogue's list bodies and picture headers, as they come from the server: whatever the bytes, the
// entries read keep to what the game may use.

#include "fw/base/Utf8.h"
#include "services/AppListReader.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Aborting makes the fuzzer treat the input as a crash and keep it; the message says which rule
// broke.
void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool isUtf8(const std::string& text) {
    return fw::decodeUtf8(text).invalidSequences == 0;
}

} // namespace

// The same bytes go through both readers, as a list body and then as a picture header.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const AppListReader::Result result = AppListReader::read(data, size);
    if (result.apps.size() > AppListReader::kMaxEntries) fail("more entries than allowed");
    for (const APP_TYPE& app : result.apps) {
        // An empty link means the entry has none, so it is not held to the rule.
        if (!app.link.empty() && !AppListReader::isAllowedLink(app.link))
            fail("a link that may not be opened");
        for (const std::string* url : {&app.image, &app.image1, &app.image2})
            if (!url->empty() && !AppListReader::isAllowedPictureUrl(*url))
                fail("a picture URL that may not be used");
        if (app.name.size() > AppListReader::kMaxTextLength) fail("a name over the length allowed");
        for (const std::string* text : {&app.name, &app.link, &app.image, &app.image1, &app.image2})
            if (!isUtf8(*text)) fail("a text that is not UTF-8");
        // Reading a list fetches nothing, so both pictures must still be null.
        if (app.icon || app.activity) fail("a picture before any download");
    }
    // Bytes that are no known picture give no size and pass.
    if (const auto picture = AppListReader::readPictureSize(data, size))
        if (picture->width < 0 || picture->height < 0) fail("a negative picture size");
    return 0;
}
