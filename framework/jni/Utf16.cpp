/*
 * Converts text between UTF-8 and UTF-16 and never gives up on bad input: each malformed piece
 * becomes U+FFFD and is counted, and the offset of the first one is kept in the result. Both
 * directions walk the input once, decode one code point at a time and hand it to the append helper
 * of the other encoding. Offsets count input units, so bytes in one direction and 16-bit units in
 * the other.
 */
#include "jni/Utf16.h"

namespace fw::jni {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

void appendUtf16(std::u16string& out, char32_t codepoint) {
    if (codepoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codepoint));
        return;
    }
    // Twenty bits are left, ten for each surrogate: U+1F600 leaves 0xF600, which gives 0xD83D and
    // 0xDE00.
    codepoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codepoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codepoint & 0x3FF)));
}

// Picks the shortest form by range, with six bits in each continuation byte: U+20AC becomes E2 82
// AC.
void appendUtf8(std::string& out, char32_t codepoint) {
    if (codepoint < 0x80) {
        out.push_back(static_cast<char>(codepoint));
    } else if (codepoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codepoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else if (codepoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codepoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codepoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    }
}

template <class Text> void noteInvalid(Converted<Text>& result, std::size_t offset) {
    // Tested before the count goes up, so later errors leave the first offset alone.
    if (result.invalidSequences == 0) result.firstInvalidOffset = offset;
    ++result.invalidSequences;
}

} // namespace

Converted<std::u16string> utf8ToUtf16(const std::string& text) {
    Converted<std::u16string> result;
    // Enough for any input, since no byte yields more than one UTF-16 unit; four-byte sequences
    // yield two.
    result.text.reserve(text.size());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            result.text.push_back(lead);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte, which is what rules out overlong forms,
        // surrogates and values above U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        char32_t codepoint = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codepoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codepoint = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codepoint = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        const std::size_t start = i;
        ++i;
        // Still zero for a byte that cannot lead: a stray continuation, 0xC0, 0xC1 or anything
        // above 0xF4. Just that byte is consumed.
        if (length == 0) {
            noteInvalid(result, start);
            result.text.push_back(static_cast<char16_t>(kReplacement));
            continue;
        }
        bool complete = true;
        for (std::size_t k = 1; k < length; ++k) {
            if (i >= size) {
                complete = false;
                break;
            }
            const auto byte = static_cast<unsigned char>(text[i]);
            const bool allowed = k == 1 ? (byte >= low && byte <= high) : isContinuation(byte);
            // The refused byte is not consumed, so the outer loop reads it again as a lead. E2 82
            // 41 gives one U+FFFD and then "A".
            if (!allowed) {
                complete = false;
                break;
            }
            codepoint = (codepoint << 6) | (byte & 0x3F);
            ++i;
        }
        if (!complete) {
            noteInvalid(result, start);
            result.text.push_back(static_cast<char16_t>(kReplacement));
            continue;
        }
        appendUtf16(result.text, codepoint);
    }
    return result;
}

Converted<std::string> utf16ToUtf8(const std::u16string& text) {
    Converted<std::string> result;
    // Only a starting size, as one unit can need three bytes.
    result.text.reserve(text.size());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t unit = text[i];
        if (unit < 0xD800 || unit > 0xDFFF) {
            appendUtf8(result.text, unit);
            continue;
        }
        if (unit <= 0xDBFF && i + 1 < size && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const char32_t codepoint =
                0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            appendUtf8(result.text, codepoint);
            // Skips the low surrogate that was just used.
            ++i;
            continue;
        }
        // A surrogate without its partner. The next unit is still read on its own, so D83D 0041
        // gives U+FFFD and "A".
        noteInvalid(result, i);
        appendUtf8(result.text, kReplacement);
    }
    return result;
}

} // namespace fw::jni
