/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, carrying on past ill-formed
 * input and reporting it beside the text rather than failing.
 */
#include "fw/jni/Utf16.h"

#include "fw/base/Utf8.h"

namespace fw::jni {

namespace {

void appendUtf16(std::u16string& out, char32_t codepoint) {
    if (codepoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codepoint));
        return;
    }
    // U+1F600 leaves 0xF600: the top ten bits (0x3D) give 0xD83D, the low ten (0x200) give 0xDE00.
    codepoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codepoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codepoint & 0x3FF)));
}

} // namespace

Converted<std::u16string> utf8ToUtf16(const std::string& text) {
    Utf8DecodeResult decoded = decodeUtf8(text);
    Converted<std::u16string> result;
    result.text.reserve(decoded.codepoints.size());
    for (char32_t codepoint : decoded.codepoints)
        appendUtf16(result.text, codepoint);
    result.invalidSequences = decoded.invalidSequences;
    result.firstInvalidOffset = decoded.firstInvalidOffset;
    return result;
}

Converted<std::string> utf16ToUtf8(const std::u16string& text) {
    Converted<std::string> result;
    result.text.reserve(text.size());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t unit = text[i];
        if (unit < 0xD800 || unit > 0xDFFF) {
            appendUtf8(result.text, unit);
            continue;
        }
        // The bounds test must precede the look at the next unit; a high surrogate ending the text
        // falls through as unpaired.
        if (unit <= 0xDBFF && i + 1 < size && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const char32_t codepoint =
                0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            appendUtf8(result.text, codepoint);
            // The low half is already consumed; without this step it would be counted as unpaired.
            ++i;
            continue;
        }
        // Must run before the increment, while zero still means none seen.
        if (result.invalidSequences == 0) result.firstInvalidOffset = i;
        ++result.invalidSequences;
        appendUtf8(result.text, kReplacementCharacter);
    }
    return result;
}

} // namespace fw::jni
