#pragma once

#include <string>

namespace fw {
class Node;
}

namespace fw::inspect {

enum class DumpLayout { Compact, Pretty };

// The tree under `root` (itself included) as JSON, one object per node with its children nested in drawing
// order; "null" for a null root. The keys are listed in docs/test-harness.md.
[[nodiscard]] std::string dumpScene(Node* root, DumpLayout layout = DumpLayout::Pretty);

} // namespace fw::inspect
