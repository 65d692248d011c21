#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fw {
class Node;
}

namespace fw::inspect {

// A path to a node: segments separated by "/", each one of
//   name        a node of that name,
//   name#tag    a node of that name and tag (an integer; the name may be empty for an unnamed node),
//   :Class      a node of that class (see getClassName).
// Each segment matches the first descendant (pre-order, children in drawing order) of the node the previous
// segment matched, starting below the root; the root itself is never matched. Every segment must be
// non-empty: the empty path, a leading or trailing "/" and "//" are malformed, and a malformed path finds
// nothing. A segment that matches nothing makes the whole path find nothing.
class NodePath {
public:
    // Nothing, with `error` set, when the text is malformed.
    [[nodiscard]] static std::optional<NodePath> parse(const std::string& text, std::string& error);

    // The node under `root`, or null (also for a null root).
    [[nodiscard]] Node* find(Node* root) const;
    [[nodiscard]] const std::string& getText() const { return m_text; }

private:
    NodePath() = default;

    struct Segment {
        enum class Kind { Name, NameAndTag, Class };
        Kind kind = Kind::Name;
        std::string text;
        int tag = 0;

        [[nodiscard]] bool matches(const Node& node) const;
    };

    static Node* findFirst(Node* node, const Segment& segment);

    std::string m_text;
    std::vector<Segment> m_segments;
};

// Parses `path` and finds it under `root`: null when the path is malformed or matches nothing.
[[nodiscard]] Node* findNode(Node* root, const std::string& path);

} // namespace fw::inspect
