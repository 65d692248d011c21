#pragma once

namespace fw {

// Where the lines of a text block sit against each other.
enum class TextAlign { Left, Center, Right };

} // namespace fw
