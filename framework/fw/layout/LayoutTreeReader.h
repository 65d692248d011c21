#pragma once

#include "fw/layout/LayoutJson.h"
#include "fw/layout/LayoutReader.h"

#include <string>

namespace fw {

class Node;

// The node tree of a layout file: builds the root and its subtree from a document read by
// layoutjson::readDocument. Internal to fw/layout; LayoutReader is the public face.
class LayoutTreeReader {
public:
    // The root node (autoreleased), or null with one log line when the tree is malformed.
    [[nodiscard]] static Node* read(const std::string& file, const rapidjson::Document& document);
    // See LayoutReader::registerNodeFactory.
    static LayoutReader::NodeFactory registerNodeFactory(const std::string& type,
                                                         LayoutReader::NodeFactory factory);
};

} // namespace fw
