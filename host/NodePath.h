#pragma once

#include "fw/math/Vec2.h"

#include <optional>
#include <string>
#include <vector>

namespace fw {
class Node;
}

// A path to a node: segments separated by "/", each a name, "name#tag" or ":Class". Each segment matches
// the first descendant (pre-order, children in drawing order) of the node the previous segment matched.
class NodePath {
public:
    // Nothing, with `error` set, when the text is not a path.
    [[nodiscard]] static std::optional<NodePath> parse(const std::string& text, std::string& error);

    // The node under `root` (which itself is never matched), or null.
    [[nodiscard]] fw::Node* find(fw::Node* root) const;
    [[nodiscard]] const std::string& getText() const { return m_text; }

    // The centre of the node's box (its content rectangle in window coordinates).
    [[nodiscard]] static fw::Vec2 getBoxCenter(const fw::Node& node);

private:
    struct Segment {
        enum class Kind { Name, NameAndTag, Class };
        Kind kind = Kind::Name;
        std::string text;
        int tag = 0;

        [[nodiscard]] bool matches(const fw::Node& node) const;
    };

    static fw::Node* findFirst(fw::Node* node, const Segment& segment);

    std::string m_text;
    std::vector<Segment> m_segments;
};
