#pragma once

#include "fw/layout/LayoutJson.h"

#include <string>

namespace fw {

class Timeline;

// The timeline of a layout file: its length and keyframe tracks, from a document read by
// layoutjson::readDocument. Internal to fw/layout; LayoutReader is the public face.
class LayoutTimelineReader {
public:
    // The timeline (autoreleased), or null with one log line when there is none or it is malformed.
    [[nodiscard]] static Timeline* read(const std::string& file, const rapidjson::Document& document);
};

} // namespace fw
