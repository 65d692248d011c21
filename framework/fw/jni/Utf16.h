#pragma once

#include <cstddef>
#include <string>

namespace fw::jni {

// Text converted between UTF-8 and UTF-16, with the count of ill-formed input that became U+FFFD.
template <class Text> struct Converted {
    Text text;
    std::size_t invalidSequences = 0;
    // Offset of the first ill-formed input, in input code units.
    std::size_t firstInvalidOffset = 0;
};

// Standard UTF-8 (U+0000 is one zero byte, supplementary characters are four bytes) to UTF-16. Overlong
// forms, encoded surrogates, values above U+10FFFF and truncated sequences are ill-formed: each maximal
// ill-formed subsequence becomes one U+FFFD.
[[nodiscard]] Converted<std::u16string> utf8ToUtf16(const std::string& text);

// UTF-16 to standard UTF-8; an unpaired surrogate becomes U+FFFD.
[[nodiscard]] Converted<std::string> utf16ToUtf8(const std::u16string& text);

} // namespace fw::jni
