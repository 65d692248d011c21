/*
 * Converts between UTF-8 bytes and code points. Decoding walks the text one sequence at a time,
 * takes the length and the permitted second byte from the lead byte, and puts a replacement
 * character where the bytes do not fit. Encoding picks one to four bytes by the size of the value
 * and does not check that it is a valid scalar.
 */
#include "fw/base/Utf8.h"

#include <cstdint>

namespace fw {

namespace {

bool isContinuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

Utf8DecodeResult decodeUtf8(const std::string& text) {
    Utf8DecodeResult result;
    // The byte count is an upper bound, as each code point pushed uses up at least one byte.
    result.codepoints.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const uint8_t lead = bytes[i];
        if (lead < 0x80) {
            result.codepoints.push_back(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t value = 0;
        // The allowed range of the second byte rules out overlong forms, surrogates and values past U+10FFFF.
        uint8_t secondMin = 0x80, secondMax = 0xBF;
        // C0 and C1 could only start overlong forms, so they match no branch, and neither do stray
        // continuation bytes or F5 to FF. The length then stays 0 and the byte is replaced on its
        // own.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            if (lead == 0xE0) secondMin = 0xA0;
            if (lead == 0xED) secondMax = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            if (lead == 0xF0) secondMin = 0x90;
            if (lead == 0xF4) secondMax = 0x8F;
        }
        // Counts the lead and the continuation bytes accepted so far. A byte that fails is not
        // counted, so decoding resumes at it: E2 82 41 gives one U+FFFD for the first two bytes,
        // then U+0041.
        std::size_t consumed = 1;
        bool valid = length != 0;
        for (; valid && consumed < length; ++consumed) {
            if (i + consumed >= size) {
                valid = false;
                break;
            }
            const uint8_t byte = bytes[i + consumed];
            const bool inRange =
                consumed == 1 ? byte >= secondMin && byte <= secondMax : isContinuation(byte);
            if (!inRange) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: for E2 82 AC the value goes 0x2, 0x82, 0x20AC.
            value = (value << 6) | (byte & 0x3F);
        }
        if (valid) {
            result.codepoints.push_back(value);
        } else {
            if (result.invalidSequences == 0) result.firstInvalidOffset = i;
            ++result.invalidSequences;
            result.codepoints.push_back(kReplacementCharacter);
        }
        i += consumed;
    }
    return result;
}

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

} // namespace fw
