/*
 * Parses a slash-separated path into segments and walks a node tree with them. NodePath::parse
 * does all the checking, so find can rely on non-empty segments, and findNode joins the two steps.
 * Each segment is searched for below the node that the one before it matched.
 */
#include "fw/inspect/NodePath.h"

#include "fw/inspect/ClassName.h"
#include "fw/scene/Node.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace fw::inspect {

std::optional<NodePath> NodePath::parse(const std::string& text, std::string& error) {
    NodePath path;
    path.m_text = text;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        const std::string part =
            text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Also catches a trailing slash: "a/" leaves an empty part after the last separator.
        if (part.empty()) {
            error = "empty segment in path \"" + text + "\"";
            return std::nullopt;
        }
        Segment segment;
        const std::size_t hash = part.find('#');
        // Tested before the "#", so ":A#1" asks for a class called "A#1" and not for a tag.
        if (part[0] == ':') {
            segment.kind = Segment::Kind::Class;
            segment.text = part.substr(1);
            if (segment.text.empty()) {
                error = "empty class name in path \"" + text + "\"";
                return std::nullopt;
            }
        } else if (hash != std::string::npos) {
            segment.kind = Segment::Kind::NameAndTag;
            segment.text = part.substr(0, hash);
            const std::string tag = part.substr(hash + 1);
            char* end = nullptr;
            errno = 0;
            const long value = std::strtol(tag.c_str(), &end, 10);
            // The end pointer rejects "7x", ERANGE catches values beyond long, and the INT limits
            // matter where long is wider than int. Only the first "#" splits, so "a#b#1" fails on
            // the tag "b#1".
            if (tag.empty() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
                error = "the tag \"" + tag + "\" in path \"" + text + "\" is not an integer";
                return std::nullopt;
            }
            segment.tag = static_cast<int>(value);
        } else {
            segment.text = part;
        }
        path.m_segments.push_back(std::move(segment));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return path;
}

bool NodePath::Segment::matches(const Node& node) const {
    switch (kind) {
    case Kind::Name:
        return node.getName() == text;
    case Kind::NameAndTag:
        return node.getName() == text && node.getTag() == tag;
    case Kind::Class:
        return getClassName(node) == text;
    }
    return false;
}

// Tests a child before its subtree, and the subtree before the next sibling. A deep match under
// the first child therefore wins over a direct second child.
Node* NodePath::findFirst(Node* node, const Segment& segment) {
    for (Node* child : node->getChildren()) {
        if (segment.matches(*child)) return child;
        if (Node* found = findFirst(child, segment)) return found;
    }
    return nullptr;
}

Node* NodePath::find(Node* root) const {
    Node* node = root;
    for (const Segment& segment : m_segments) {
        if (!node) return nullptr;
        // Commits to the first match without going back: for "a/b", if the first "a" has no "b"
        // below it, the result is null even when a later "a" has one.
        node = findFirst(node, segment);
    }
    return node;
}

Node* findNode(Node* root, const std::string& path) {
    std::string error;
    const std::optional<NodePath> parsed = NodePath::parse(path, error);
    return parsed ? parsed->find(root) : nullptr;
}

} // namespace fw::inspect
