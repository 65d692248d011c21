/*
 * Loads a layout's node tree or its timeline, each from its own fresh parse of the file. A file
 * that readDocument() rejects gives null before the tree or timeline reader runs. The document is
 * local to the call and gone when it returns.
 */
#include "fw/layout/LayoutReader.h"

#include "fw/layout/LayoutJson.h"
#include "fw/layout/LayoutTimelineReader.h"
#include "fw/layout/LayoutTreeReader.h"

namespace fw {

Node* LayoutReader::load(const std::string& file) {
    rapidjson::Document document;
    if (!layoutjson::readDocument(file, document)) return nullptr;
    return LayoutTreeReader::read(file, document);
}

Timeline* LayoutReader::loadTimeline(const std::string& file) {
    rapidjson::Document document;
    if (!layoutjson::readDocument(file, document)) return nullptr;
    return LayoutTimelineReader::read(file, document);
}

LayoutReader::NodeFactory LayoutReader::registerNodeFactory(const std::string& type, NodeFactory factory) {
    return LayoutTreeReader::registerNodeFactory(type, std::move(factory));
}

} // namespace fw
