#pragma once

#include "fw/layout/LayoutNodeInfo.h"

#include <functional>
#include <string>

namespace fw {

class Node;
class Timeline;

// Reads layout files (our JSON format, see docs/layout-format.md), found through FileUtils. Every call reads
// the file afresh and builds new objects. Main thread only.
class LayoutReader {
public:
    using NodeFactory = std::function<Node*(const LayoutNodeInfo&)>;

    // Nodes nested deeper than this make the file malformed.
    static constexpr int kMaxDepth = 64;

    // The root node of the layout (autoreleased). Null, with one log line naming the file and the reason,
    // when the file is missing or malformed; a value that cannot be used is logged and the default kept.
    [[nodiscard]] static Node* load(const std::string& file);

    // The layout's timeline (autoreleased, to play once until told otherwise), to run on a root made by
    // load() from the same file. Null, with one log line, when the file has no timeline or it is malformed.
    [[nodiscard]] static Timeline* loadTimeline(const std::string& file);

    // Makes the nodes of `type` with `factory` from now on; the factory returns an autoreleased node. An
    // empty factory restores the built-in one. Returns the factory replaced (empty when it was the built-in
    // one).
    static NodeFactory registerNodeFactory(const std::string& type, NodeFactory factory);
};

} // namespace fw
