// The UTF-8 decoder and the UTF-8 / UTF-16 converters, checked against each other.

#include "fw/base/Utf8.h"
#include "fw/jni/Utf16.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Aborting is what turns a failed check into a crash that libFuzzer reports together with the
// input.
void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A second, independent encoder to hold utf8ToUtf16 against. It expects scalar values, which the
// caller has checked by then. U+1F600 less 0x10000 is 0xF600: the top ten bits, 0x3D, give 0xD83D
// and the low ten, 0x200, give 0xDE00.
std::u16string toUtf16(const std::u32string& codepoints) {
    std::u16string out;
    for (char32_t c : codepoints) {
        if (c >= 0x10000) {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const fw::Utf8DecodeResult decoded = fw::decodeUtf8(text);
    std::string encoded;
    for (char32_t c : decoded.codepoints) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            fail("decodeUtf8 gave a value that is not a scalar");
        fw::appendUtf8(encoded, c);
    }
    // Ill-formed input need not come back byte for byte, so the text is compared only when nothing
    // was invalid.
    if (decoded.invalidSequences == 0 && encoded != text)
        fail("well-formed UTF-8 does not decode and encode back");
    if (decoded.invalidSequences > 0 && decoded.firstInvalidOffset >= size)
        fail("first invalid offset past the end");

    const fw::jni::Converted<std::u16string> utf16 = fw::jni::utf8ToUtf16(text);
    if (utf16.invalidSequences != decoded.invalidSequences ||
        (decoded.invalidSequences > 0 && utf16.firstInvalidOffset != decoded.firstInvalidOffset))
        fail("utf8ToUtf16 and decodeUtf8 disagree on what is ill-formed");
    if (utf16.text != toUtf16(decoded.codepoints)) fail("utf8ToUtf16 and decodeUtf8 disagree on the text");
    // Compared with the re-encoded text, not the input, because ill-formed bytes are already gone
    // from the UTF-16.
    const fw::jni::Converted<std::string> back = fw::jni::utf16ToUtf8(utf16.text);
    if (back.invalidSequences != 0 || back.text != encoded)
        fail("UTF-16 made from UTF-8 does not convert back");

    // The same bytes read as UTF-16 code units.
    std::u16string units(size / 2, u'\0');
    // Low byte first: 3D D8 becomes 0xD83D. An odd last byte is dropped, so five bytes give two
    // units.
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    const fw::jni::Converted<std::string> fromUnits = fw::jni::utf16ToUtf8(units);
    // These units may hold unpaired surrogates, yet the UTF-8 written for them must still be
    // well-formed.
    if (fw::decodeUtf8(fromUnits.text).invalidSequences != 0) fail("utf16ToUtf8 wrote ill-formed UTF-8");
    if (fromUnits.invalidSequences == 0 && fw::jni::utf8ToUtf16(fromUnits.text).text != units)
        fail("well-formed UTF-16 does not convert back");
    return 0;
}
