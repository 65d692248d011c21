#pragma once

#include <cstddef>
#include <string>

namespace fw {

constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8DecodeResult {
    std::u32string codepoints;
    // Ill-formed sequences replaced with U+FFFD, and the byte offset of the first one.
    std::size_t invalidSequences = 0;
    std::size_t firstInvalidOffset = 0;
};

// Decodes UTF-8 strictly (no overlong forms, surrogates or values above U+10FFFF); each maximal ill-formed
// subsequence becomes one U+FFFD.
[[nodiscard]] Utf8DecodeResult decodeUtf8(const std::string& text);

// Appends the UTF-8 form of a code point (which must be a valid scalar value).
void appendUtf8(std::string& out, char32_t codepoint);

} // namespace fw
