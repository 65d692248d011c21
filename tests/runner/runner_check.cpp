// Checks one fact about the output of a headless run; exits 1 with a line saying what differs.
//   runner_check dump FILE scene N            the dump's currentScene is N
//   runner_check dump FILE has CLASS          some node of the dump is of class CLASS
//   runner_check dump FILE lacks CLASS        no node is
//   runner_check dump FILE node NAME KEY JSON the first node named NAME (or NAME#TAG: with that tag), in
//                                             pre-order, has KEY equal to JSON
//   runner_check log FILE has KEY=VALUE...    some line has every KEY equal to the JSON VALUE
//   runner_check log FILE lacks KEY=VALUE...  no line has
//   runner_check log FILE before METHOD1 METHOD2   the first METHOD1 line comes before any METHOD2 line
//   runner_check log FILE first METHOD        the first line's method is METHOD
//   runner_check log FILE from METHOD FRAME   the first METHOD line is at frame FRAME or later
//   runner_check png FILE WxH [SPOT=#RRGGBB[~T]...]  a PNG of that size with more than one colour, and at
//                                             each SPOT that colour, each channel within T (default 12):
//                                             SPOT is X,Y (a pixel) or X,Y,W,H (the region's mean colour),
//                                             from the picture's top-left corner, y down
//   runner_check png FILE near OTHER          both PNGs have the same size and pixels as close as the GL
//                                             renderer's frames are to the software ones (every channel
//                                             within 2 on 99.9 % of the pixels, within 8 on all); prints
//                                             the worst difference
//   runner_check text FILE contains TEXT      the file contains TEXT
//   runner_check boxes FILE stands A B        by the dump's boxes: A's bottom lies on B (in B's height but
//                                             its lowest tenth) and A is centred on B within 15% of B's width
//   runner_check boxes FILE rests A B         A's bottom lies on B as above, and A's centre is over B
//   runner_check boxes FILE below A B         A lies wholly under B (A's top is at most B's bottom)
//   runner_check boxes FILE on A B PACK       A's centre falls on an opaque pixel of B's picture, read from
//                                             the content pack PACK
//   runner_check boxes FILE clear PACK A...   every node that an A names, shown with all its ancestors, lies
//                                             clear of every shown button of the button bar ("next" at the
//                                             largest size of its pulse, 1.2 times the buttons' scale): by
//                                             its box, or for a picture by the box of its opaque pixels, read
//                                             from the content pack PACK; nodes wholly outside the window
//                                             (a tool bar's other pages) are left out. Here an A may also be
//                                             in:NAME, every picture under the first shown node NAME
//   (A and B are NAME, NAME#TAG or texture:FILE: the first visible node of the dump, pre-order, to match)
//   runner_check wav FILE AUDIO_LOG PACK      the run's sound, 16-bit stereo 44.1 kHz, against its audio log
//                                             (the pack gives each sound's length): at least as long as
//                                             the log, sound in every 0.25 s of playing music and at the
//                                             start of every effect, and not one sample where nothing plays
//                                             (before the first play, paused or stopped music, ended effects)
#include "fw/audio/SoundDecoder.h"
#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"
#include "fw/testing/FrameComparison.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

int fail(const std::string& message) {
    std::cerr << "runner_check: " << message << std::endl;
    return 1;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Numbers compare with a small tolerance, the rest exactly.
bool equalJson(const rapidjson::Value& a, const rapidjson::Value& b) {
    if (a.IsNumber() && b.IsNumber()) return std::fabs(a.GetDouble() - b.GetDouble()) < 1e-3;
    if (a.IsArray() && b.IsArray()) {
        if (a.Size() != b.Size()) return false;
        for (rapidjson::SizeType i = 0; i < a.Size(); ++i)
            if (!equalJson(a[i], b[i])) return false;
        return true;
    }
    if (a.IsString() && b.IsString()) return std::string(a.GetString()) == b.GetString();
    if (a.IsBool() && b.IsBool()) return a.GetBool() == b.GetBool();
    return a.IsNull() && b.IsNull();
}

const rapidjson::Value* findNode(const rapidjson::Value& node,
                                 const std::function<bool(const rapidjson::Value&)>& match) {
    if (!node.IsObject()) return nullptr;
    if (match(node)) return &node;
    if (node.HasMember("children") && node["children"].IsArray())
        for (const rapidjson::Value& child : node["children"].GetArray())
            if (const rapidjson::Value* found = findNode(child, match)) return found;
    return nullptr;
}

bool hasString(const rapidjson::Value& node, const char* key, const std::string& text) {
    return node.HasMember(key) && node[key].IsString() && text == node[key].GetString();
}

// Whether the node has the name `selector` or, for NAME#TAG, that name and tag.
bool isNamed(const rapidjson::Value& node, const std::string& selector) {
    const std::size_t hash = selector.find('#');
    if (hash == std::string::npos) return hasString(node, "name", selector);
    return hasString(node, "name", selector.substr(0, hash)) && node.HasMember("tag") &&
           node["tag"].IsInt() && std::to_string(node["tag"].GetInt()) == selector.substr(hash + 1);
}

// Reads a scene dump; the reason it is not one, or empty.
std::string readDump(const std::string& path, rapidjson::Document& dump) {
    std::string text;
    if (!readFile(path, text)) return "cannot read " + path;
    dump.Parse(text.c_str());
    if (dump.HasParseError() || !dump.IsObject() || !dump.HasMember("root")) return path + " is not a dump";
    return std::string();
}

int checkDump(const std::string& path, const std::vector<std::string>& args) {
    rapidjson::Document dump;
    if (std::string problem = readDump(path, dump); !problem.empty()) return fail(problem);
    for (const char* key : {"time", "frame", "currentScene"})
        if (!dump.HasMember(key) || !dump[key].IsNumber())
            return fail(path + " has no number \"" + key + "\"");
    const rapidjson::Value& root = dump["root"];
    if (args.size() == 2 && args[0] == "scene") {
        const int scene = dump["currentScene"].GetInt();
        if (std::to_string(scene) != args[1])
            return fail(path + ": currentScene is " + std::to_string(scene) + ", not " + args[1]);
        return 0;
    }
    if (args.size() == 2 && (args[0] == "has" || args[0] == "lacks")) {
        const bool found =
            findNode(root, [&](const rapidjson::Value& n) { return hasString(n, "class", args[1]); });
        if (found != (args[0] == "has"))
            return fail(path + (found ? ": has a node of class " : ": has no node of class ") + args[1]);
        return 0;
    }
    if (args.size() == 4 && args[0] == "node") {
        const rapidjson::Value* node =
            findNode(root, [&](const rapidjson::Value& n) { return isNamed(n, args[1]); });
        if (!node) return fail(path + ": no node named " + args[1]);
        rapidjson::Document expected;
        expected.Parse(args[3].c_str());
        if (expected.HasParseError()) return fail("not JSON: " + args[3]);
        if (!node->HasMember(args[2].c_str()) || !equalJson((*node)[args[2].c_str()], expected))
            return fail(path + ": node " + args[1] + " has no " + args[2] + " equal to " + args[3]);
        return 0;
    }
    return fail("unknown dump check");
}

int checkLog(const std::string& path, const std::vector<std::string>& args) {
    std::string text;
    if (!readFile(path, text)) return fail("cannot read " + path);
    std::vector<rapidjson::Document> lines;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        lines.emplace_back();
        lines.back().Parse(line.c_str());
        if (lines.back().HasParseError() || !lines.back().IsObject())
            return fail(path + " line " + std::to_string(number) + " is not a JSON object");
    }
    auto indexOf = [&](const std::string& method) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (hasString(lines[i], "method", method)) return static_cast<long>(i);
        return -1L;
    };
    if (args.size() >= 2 && (args[0] == "has" || args[0] == "lacks")) {
        std::vector<std::pair<std::string, rapidjson::Document>> wanted;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::size_t equals = args[i].find('=');
            if (equals == std::string::npos) return fail("not KEY=VALUE: " + args[i]);
            wanted.emplace_back(args[i].substr(0, equals), rapidjson::Document());
            wanted.back().second.Parse(args[i].substr(equals + 1).c_str());
            if (wanted.back().second.HasParseError()) return fail("not JSON: " + args[i].substr(equals + 1));
        }
        bool found = false;
        for (const rapidjson::Document& entry : lines) {
            bool all = true;
            for (const auto& [key, value] : wanted)
                all = all && entry.HasMember(key.c_str()) && equalJson(entry[key.c_str()], value);
            found = found || all;
        }
        if (found != (args[0] == "has")) {
            std::string described;
            for (std::size_t i = 1; i < args.size(); ++i)
                described += " " + args[i];
            return fail(path + (found ? ": has a line with" : ": has no line with") + described);
        }
        return 0;
    }
    if (args.size() == 3 && args[0] == "before") {
        const long first = indexOf(args[1]);
        const long second = indexOf(args[2]);
        if (first < 0) return fail(path + ": no " + args[1]);
        if (second >= 0 && second < first) return fail(path + ": " + args[2] + " comes before " + args[1]);
        return 0;
    }
    if (args.size() == 3 && args[0] == "from") {
        const long first = indexOf(args[1]);
        if (first < 0) return fail(path + ": no " + args[1]);
        const rapidjson::Value& entry = lines[static_cast<std::size_t>(first)];
        if (!entry.HasMember("frame") || !entry["frame"].IsUint64() ||
            entry["frame"].GetUint64() < std::stoull(args[2]))
            return fail(path + ": the first " + args[1] + " comes before frame " + args[2]);
        return 0;
    }
    if (args.size() == 2 && args[0] == "first") {
        if (lines.empty() || !hasString(lines[0], "method", args[1]))
            return fail(path + ": the first call is not " + args[1]);
        return 0;
    }
    return fail("unknown log check");
}

// One expected colour: at a pixel (width and height 1) or as the mean of a region.
struct ColourSpot {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    int rgb[3] = {0, 0, 0};
    int tolerance = 12;
};

// Reads "X,Y=#RRGGBB", "X,Y,W,H=#RRGGBB" and either with "~T"; false for anything else.
bool parseColourSpot(const std::string& text, ColourSpot& spot) {
    int numbers[4] = {0, 0, 1, 1};
    unsigned colour = 0;
    int tolerance = spot.tolerance;
    int used = 0;
    int count = 0;
    const char* c = text.c_str();
    if (std::sscanf(c, "%d,%d,%d,%d=#%6x%n", &numbers[0], &numbers[1], &numbers[2], &numbers[3], &colour,
                    &used) == 5 &&
        used == static_cast<int>(text.find('#')) + 7) {
        count = 4;
    } else if (std::sscanf(c, "%d,%d=#%6x%n", &numbers[0], &numbers[1], &colour, &used) == 3 &&
               used == static_cast<int>(text.find('#')) + 7) {
        count = 2;
    } else {
        return false;
    }
    const std::string rest = text.substr(static_cast<std::size_t>(used));
    if (!rest.empty()) {
        int tail = 0;
        if (std::sscanf(rest.c_str(), "~%d%n", &tolerance, &tail) != 1 ||
            tail != static_cast<int>(rest.size()))
            return false;
    }
    if (numbers[0] < 0 || numbers[1] < 0 || numbers[2] < 1 || numbers[3] < 1 || tolerance < 0) return false;
    spot.x = numbers[0];
    spot.y = numbers[1];
    if (count == 4) {
        spot.width = numbers[2];
        spot.height = numbers[3];
    }
    spot.rgb[0] = static_cast<int>(colour >> 16 & 0xff);
    spot.rgb[1] = static_cast<int>(colour >> 8 & 0xff);
    spot.rgb[2] = static_cast<int>(colour & 0xff);
    spot.tolerance = tolerance;
    return true;
}

// "" when the picture has the spot's colour there, else what it has instead.
std::string findColourMismatch(const fw::Image& image, const ColourSpot& spot) {
    if (spot.x + spot.width > image.getWidth() || spot.y + spot.height > image.getHeight())
        return "outside the picture";
    double sum[3] = {0, 0, 0};
    for (int y = spot.y; y < spot.y + spot.height; ++y)
        for (int x = spot.x; x < spot.x + spot.width; ++x) {
            const uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
            for (int channel = 0; channel < 3; ++channel)
                sum[channel] += p[channel];
        }
    const double count = static_cast<double>(spot.width) * spot.height;
    int found[3];
    bool matches = true;
    for (int channel = 0; channel < 3; ++channel) {
        found[channel] = static_cast<int>(std::lround(sum[channel] / count));
        matches = matches && std::abs(found[channel] - spot.rgb[channel]) <= spot.tolerance;
    }
    if (matches) return {};
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", found[0], found[1], found[2]);
    return text;
}

fw::RefPtr<fw::Image> readPng(const std::string& path) {
    std::string bytes;
    if (!readFile(path, bytes)) return nullptr;
    fw::RefPtr<fw::Image> image = fw::Image::create();
    // Shots of the tallest phones are larger than a downloaded picture may be.
    if (!image || !image->initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                            fw::ImageLimits::content()))
        return nullptr;
    return image;
}

int checkPngsNear(const std::string& path, const std::string& other) {
    const fw::RefPtr<fw::Image> a = readPng(path), b = readPng(other);
    if (!a) return fail(path + " is not a readable PNG");
    if (!b) return fail(other + " is not a readable PNG");
    if (a->getWidth() != b->getWidth() || a->getHeight() != b->getHeight())
        return fail(path + " is " + std::to_string(a->getWidth()) + "x" + std::to_string(a->getHeight()) +
                    ", " + other + " " + std::to_string(b->getWidth()) + "x" +
                    std::to_string(b->getHeight()));
    const std::size_t stride = std::size_t(a->getWidth()) * 4;
    const fw::testing::FrameDifference difference =
        fw::testing::comparePixels(a->getData(), stride, b->getData(), stride, a->getWidth(), a->getHeight());
    if (!difference.isWithinTolerance())
        return fail(path + " differs from " + other + ": " + difference.describe());
    std::cout << path << " near " << other << ": " << difference.describe() << std::endl;
    return 0;
}

int checkPng(const std::string& path, const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "near") return checkPngsNear(path, args[1]);
    std::string bytes;
    if (!readFile(path, bytes)) return fail("cannot read " + path);
    auto* image = new fw::Image();
    const bool decoded = image->initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                  bytes.size(), fw::ImageLimits::content());
    const std::string size = std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight());
    std::set<uint32_t> colours;
    for (std::size_t i = 0; decoded && i + 3 < image->getDataLen() && colours.size() < 2; i += 4) {
        const uint8_t* p = image->getData() + i;
        colours.insert(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
    }
    std::string mismatches;
    for (std::size_t i = 1; decoded && i < args.size(); ++i) {
        ColourSpot spot;
        if (!parseColourSpot(args[i], spot)) {
            image->release();
            return fail("not X,Y=#RRGGBB[~T] or X,Y,W,H=#RRGGBB[~T]: " + args[i]);
        }
        const std::string found = findColourMismatch(*image, spot);
        if (!found.empty()) mismatches += "\n  " + args[i] + ": " + found;
    }
    image->release();
    if (!decoded) return fail(path + " is not a PNG");
    if (args.empty() || args[0] != size) return fail(path + " is " + size);
    if (colours.size() < 2) return fail(path + " is one flat colour");
    if (!mismatches.empty()) return fail(path + " has other colours:" + mismatches);
    return 0;
}

struct Box {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    [[nodiscard]] double top() const { return y + h; }
    [[nodiscard]] double centreX() const { return x + w / 2.0; }
    [[nodiscard]] double centreY() const { return y + h / 2.0; }
};

std::string describe(const Box& box) {
    std::ostringstream text;
    text << "[" << box.x << ", " << box.y << ", " << box.w << ", " << box.h << "]";
    return text.str();
}

// The first visible node (pre-order) that `selector` names: NAME, NAME#TAG or texture:FILE.
const rapidjson::Value* findSelected(const rapidjson::Value& root, const std::string& selector) {
    const std::string texturePrefix = "texture:";
    return findNode(root, [&](const rapidjson::Value& n) {
        if (!n.HasMember("visible") || !n["visible"].IsBool() || !n["visible"].GetBool()) return false;
        if (selector.compare(0, texturePrefix.size(), texturePrefix) == 0)
            return hasString(n, "texture", selector.substr(texturePrefix.size()));
        return isNamed(n, selector);
    });
}

bool readBox(const rapidjson::Value& node, Box& box) {
    if (!node.HasMember("box") || !node["box"].IsArray() || node["box"].Size() != 4) return false;
    const rapidjson::Value& b = node["box"];
    for (rapidjson::SizeType i = 0; i < 4; ++i)
        if (!b[i].IsNumber()) return false;
    box = {b[0].GetDouble(), b[1].GetDouble(), b[2].GetDouble(), b[3].GetDouble()};
    return box.w > 0.0 && box.h > 0.0;
}

// The picture `name` (a name as the game writes it), found as the game finds it: under common/, sound/ and
// particle/ of the pack, then under its root; null with `error` set when it cannot be read.
fw::RefPtr<fw::Image> readPackPicture(const std::string& pack, const std::string& name, std::string& error) {
    std::string bytes;
    bool found = false;
    for (const char* folder : {"common/", "sound/", "particle/", ""})
        if ((found = readFile(pack + "/" + folder + name, bytes))) break;
    if (!found) {
        error = "no picture " + name + " in " + pack;
        return nullptr;
    }
    fw::RefPtr<fw::Image> image = fw::Image::create();
    if (!image || !image->initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        error = name + " is not a picture";
        return nullptr;
    }
    return image;
}

// Whether the picture `name` has an opaque pixel at (u, v), fractions of its width from the left and of its
// height from the bottom.
bool isOpaqueAt(const std::string& pack, const std::string& name, double u, double v, std::string& error) {
    const fw::RefPtr<fw::Image> image = readPackPicture(pack, name, error);
    if (!image || u < 0.0 || u >= 1.0 || v <= 0.0 || v > 1.0) return false;
    const auto column = static_cast<std::size_t>(u * image->getWidth());
    const auto row = static_cast<std::size_t>((1.0 - v) * image->getHeight());
    const std::size_t at = (row * image->getWidth() + column) * 4 + 3;
    return at < image->getDataLen() && image->getData()[at] >= 200;
}

// The part of `box` that the opaque pixels of the picture `name` cover (alpha of at least 128); a picture
// drawn mirrored (a negative x scale) is mirrored here too. False when the picture has no such pixel.
bool opaqueBox(const std::string& pack, const std::string& name, bool mirrored, Box& box,
               std::string& error) {
    const fw::RefPtr<fw::Image> image = readPackPicture(pack, name, error);
    if (!image) return false;
    const int width = image->getWidth();
    const int height = image->getHeight();
    int left = width, right = -1, top = height, bottom = -1;
    const uint8_t* pixels = image->getData();
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (pixels[(static_cast<std::size_t>(row) * width + column) * 4 + 3] >= 128) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    if (right < 0) return false;
    double u0 = static_cast<double>(left) / width;
    double u1 = static_cast<double>(right + 1) / width;
    if (mirrored) {
        const double swapped = 1.0 - u1;
        u1 = 1.0 - u0;
        u0 = swapped;
    }
    const double v0 = 1.0 - static_cast<double>(bottom + 1) / height;
    const double v1 = 1.0 - static_cast<double>(top) / height;
    box = {box.x + u0 * box.w, box.y + v0 * box.h, (u1 - u0) * box.w, (v1 - v0) * box.h};
    return true;
}

bool isShown(const rapidjson::Value& node) {
    return node.HasMember("visible") && node["visible"].IsBool() && node["visible"].GetBool();
}

double scaleX(const rapidjson::Value& node) {
    if (!node.HasMember("scale") || !node["scale"].IsArray() || node["scale"].Size() != 2 ||
        !node["scale"][0].IsNumber())
        return 1.0;
    return node["scale"][0].GetDouble();
}

// Calls `visit` for every node under `node` (itself included) that is shown with all its ancestors.
void forEachShown(const rapidjson::Value& node, const std::function<void(const rapidjson::Value&)>& visit) {
    if (!node.IsObject() || !isShown(node)) return;
    visit(node);
    if (node.HasMember("children") && node["children"].IsArray())
        for (const rapidjson::Value& child : node["children"].GetArray())
            forEachShown(child, visit);
}

struct NamedBox {
    std::string name;
    Box box;
};

// The boxes of the bar's shown buttons: its menu items and the more-games button's picture.
std::vector<NamedBox> barBoxes(const rapidjson::Value& root) {
    std::vector<NamedBox> boxes;
    const rapidjson::Value* bar =
        findNode(root, [](const rapidjson::Value& n) { return hasString(n, "class", "ZelkButtonLayer"); });
    if (!bar) return boxes;
    double buttonScale = 0.0;
    forEachShown(*bar, [&](const rapidjson::Value& n) {
        if (hasString(n, "name", "set_on") || hasString(n, "name", "set_off"))
            buttonScale = std::fabs(scaleX(n));
    });
    forEachShown(*bar, [&](const rapidjson::Value& n) {
        Box box;
        const bool button = hasString(n, "class", "MenuItemImage");
        if (!(button || hasString(n, "name", "moregames")) || !readBox(n, box)) return;
        const std::string name = n["name"].IsString() ? n["name"].GetString() : "";
        if (name == "next" && buttonScale > 0.0 && std::fabs(scaleX(n)) > 0.0) {
            const double grow = 1.2 * buttonScale / std::fabs(scaleX(n));
            box = {box.centreX() - box.w * grow / 2.0, box.centreY() - box.h * grow / 2.0, box.w * grow,
                   box.h * grow};
        }
        boxes.push_back({name, box});
    });
    return boxes;
}

bool overlaps(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.top() && b.y < a.top();
}

int checkClearOfBar(const std::string& path, const rapidjson::Document& dump, const std::string& pack,
                    const std::vector<std::string>& selectors) {
    const rapidjson::Value& root = dump["root"];
    Box window;
    if (!root.IsObject() || !readBox(root, window)) return fail(path + ": the scene has no box");
    const std::vector<NamedBox> bar = barBoxes(root);
    if (bar.empty()) return fail(path + ": no shown button of the bar");
    for (const std::string& selector : selectors) {
        std::vector<const rapidjson::Value*> nodes;
        const std::string inPrefix = "in:";
        if (selector.compare(0, inPrefix.size(), inPrefix) == 0) {
            const std::string parent = selector.substr(inPrefix.size());
            const rapidjson::Value* top = nullptr;
            forEachShown(root, [&](const rapidjson::Value& n) {
                if (!top && isNamed(n, parent)) top = &n;
            });
            if (top)
                forEachShown(*top, [&](const rapidjson::Value& n) {
                    if (&n != top && n.HasMember("texture") && n["texture"].IsString()) nodes.push_back(&n);
                });
        } else {
            const std::string texturePrefix = "texture:";
            const bool byTexture = selector.compare(0, texturePrefix.size(), texturePrefix) == 0;
            forEachShown(root, [&](const rapidjson::Value& n) {
                if (byTexture ? hasString(n, "texture", selector.substr(texturePrefix.size()))
                              : isNamed(n, selector))
                    nodes.push_back(&n);
            });
        }
        if (nodes.empty()) return fail(path + ": no shown node " + selector);
        for (const rapidjson::Value* node : nodes) {
            Box box;
            if (!readBox(*node, box) || !overlaps(box, window)) continue;
            if (node->HasMember("texture") && (*node)["texture"].IsString()) {
                std::string error;
                if (!opaqueBox(pack, (*node)["texture"].GetString(), scaleX(*node) < 0.0, box, error)) {
                    if (!error.empty()) return fail(error);
                    continue;
                }
            }
            for (const NamedBox& button : bar)
                if (overlaps(box, button.box)) {
                    std::string name = (*node)["name"].IsString() ? (*node)["name"].GetString() : "";
                    if (node->HasMember("texture") && (*node)["texture"].IsString())
                        name += std::string(" (") + (*node)["texture"].GetString() + ")";
                    return fail(path + ": " + selector + ": " + name + " " + describe(box) +
                                " lies under the bar's " + button.name + " " + describe(button.box));
                }
        }
    }
    return 0;
}

int checkBoxes(const std::string& path, const std::vector<std::string>& args) {
    rapidjson::Document dump;
    if (std::string problem = readDump(path, dump); !problem.empty()) return fail(problem);
    if (args.size() >= 3 && args[0] == "clear")
        return checkClearOfBar(path, dump, args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    const bool withPack = args.size() == 4 && args[0] == "on";
    if (!(args.size() == 3 && (args[0] == "stands" || args[0] == "rests" || args[0] == "below")) && !withPack)
        return fail("unknown boxes check");
    const rapidjson::Value* nodes[2] = {findSelected(dump["root"], args[1]),
                                        findSelected(dump["root"], args[2])};
    Box a;
    Box b;
    for (int i = 0; i < 2; ++i) {
        if (!nodes[i]) return fail(path + ": no visible node " + args[1 + i]);
        if (!readBox(*nodes[i], i == 0 ? a : b)) return fail(path + ": node " + args[1 + i] + " has no box");
    }
    const std::string facts = args[1] + " " + describe(a) + ", " + args[2] + " " + describe(b);
    if (args[0] == "below") {
        if (a.top() > b.y + 0.5)
            return fail(path + ": " + args[1] + " reaches above the bottom of " + args[2] + ": " + facts);
        return 0;
    }
    if (args[0] == "on") {
        if (!nodes[1]->HasMember("texture") || !(*nodes[1])["texture"].IsString())
            return fail(path + ": node " + args[2] + " shows no picture");
        std::string error;
        const bool opaque = isOpaqueAt(args[3], (*nodes[1])["texture"].GetString(), (a.centreX() - b.x) / b.w,
                                       (a.centreY() - b.y) / b.h, error);
        if (!error.empty()) return fail(error);
        if (!opaque)
            return fail(path + ": the centre of " + args[1] + " is off the picture of " + args[2] + ": " +
                        facts);
        return 0;
    }
    const double bottom = a.y;
    if (bottom < b.y + 0.1 * b.h || bottom > b.top())
        return fail(path + ": the bottom of " + args[1] + " is not on " + args[2] + ": " + facts);
    if (args[0] == "stands" && std::fabs(a.centreX() - b.centreX()) > 0.15 * b.w)
        return fail(path + ": " + args[1] + " is not centred on " + args[2] + ": " + facts);
    if (args[0] == "rests" && (a.centreX() < b.x || a.centreX() > b.x + b.w))
        return fail(path + ": " + args[1] + " is not over " + args[2] + ": " + facts);
    return 0;
}
// When something may sound: [from, to) in seconds.
struct Span {
    double from, to;
    std::string what;
};

int checkWav(const std::string& path, const std::vector<std::string>& args) {
    if (args.size() != 2) return fail("usage: runner_check wav FILE AUDIO_LOG PACK");
    std::string problem;
    const std::optional<fw::DecodedSound> sound = fw::decodeSoundFile(path, problem);
    if (!sound) return fail(path + ": " + problem);
    if (sound->sampleRate != 44100 || sound->channels != 2)
        return fail(path + ": " + std::to_string(sound->channels) + " channels at " +
                    std::to_string(sound->sampleRate) + " Hz, not stereo at 44100 Hz");
    const std::string pack = args[1];
    // A sound's length in seconds, found as the game's search paths find it.
    std::map<std::string, double> lengths;
    auto lengthOf = [&](const std::string& name) -> double {
        if (auto known = lengths.find(name); known != lengths.end()) return known->second;
        double seconds = -1.0;
        for (const char* folder : {"common/", "sound/", "particle/", ""}) {
            std::string ignored;
            if (auto decoded = fw::decodeSoundFile(pack + "/" + folder + name, ignored)) {
                seconds = decoded->getSeconds();
                break;
            }
        }
        return lengths[name] = seconds;
    };

    std::string text;
    if (!readFile(args[0], text)) return fail("cannot read " + args[0]);
    std::vector<Span> spans;
    std::vector<double> effectStarts;
    std::map<unsigned, std::size_t> loops;
    // The span of the current (playing or paused) music; -1 for none.
    long music = -1;
    double last = 0.0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        rapidjson::Document entry;
        entry.Parse(line.c_str());
        if (entry.HasParseError() || !entry.IsObject() || !entry.HasMember("t") || !entry["op"].IsString())
            return fail(args[0] + ": not an audio log line: " + line);
        const double t = entry["t"].GetDouble();
        last = std::max(last, t);
        const std::string op = entry["op"].GetString();
        const std::string file = entry["file"].IsString() ? entry["file"].GetString() : "";
        const bool looping = entry["loop"].IsBool() && entry["loop"].GetBool();
        auto endMusic = [&] {
            if (music >= 0)
                spans[static_cast<std::size_t>(music)].to =
                    std::min(spans[static_cast<std::size_t>(music)].to, t);
            music = -1;
        };
        if (op == "playEffect") {
            const double length = lengthOf(file);
            if (length < 0.0) continue;
            spans.push_back({t, looping ? 1e9 : t + length, file});
            if (looping) loops[entry["id"].GetUint()] = spans.size() - 1;
            effectStarts.push_back(t);
        } else if (op == "stopEffect" || op == "stopAllEffects") {
            for (auto it = loops.begin(); it != loops.end();) {
                if (op == "stopAllEffects" || it->first == entry["id"].GetUint()) {
                    spans[it->second].to = std::min(spans[it->second].to, t);
                    it = loops.erase(it);
                } else {
                    ++it;
                }
            }
            // A stop also ends one-shot effects early.
            for (Span& span : spans)
                if (span.what.rfind("music ", 0) != 0 && span.from <= t && span.to > t &&
                    (op == "stopAllEffects" || file == span.what))
                    span.to = t;
        } else if (op == "playBackgroundMusic") {
            endMusic();
            const double length = lengthOf(file);
            if (length < 0.0) continue;
            spans.push_back({t, looping ? 1e9 : t + length, "music " + file});
            music = static_cast<long>(spans.size()) - 1;
        } else if (op == "pauseBackgroundMusic" || op == "stopBackgroundMusic") {
            if (music >= 0 && op == "pauseBackgroundMusic" && spans[static_cast<std::size_t>(music)].to > t) {
                // Paused: what is left of the music goes on at the resume.
                const Span& playing = spans[static_cast<std::size_t>(music)];
                Span rest{1e9, 1e9 + (playing.to - t), playing.what + " (paused)"};
                endMusic();
                spans.push_back(rest);
                music = static_cast<long>(spans.size()) - 1;
            } else {
                endMusic();
            }
        } else if (op == "resumeBackgroundMusic") {
            if (music >= 0 && spans[static_cast<std::size_t>(music)].from >= 1e9) {
                Span& paused = spans[static_cast<std::size_t>(music)];
                const double left = paused.to - paused.from;
                paused.from = t;
                paused.to = left > 1e8 ? 1e9 : t + left;
                paused.what.erase(paused.what.size() - 9);
            }
        }
    }
    const std::vector<int16_t>& samples = sound->samples;
    const double seconds = sound->getSeconds();
    if (seconds + 1e-6 < last)
        return fail(path + ": " + std::to_string(seconds) + " s of sound, the log goes on to " +
                    std::to_string(last) + " s");
    auto peakOf = [&](double from, double to) {
        int most = 0;
        const std::size_t end = std::min(samples.size() / 2, static_cast<std::size_t>(to * 44100.0));
        for (std::size_t i = static_cast<std::size_t>(std::max(0.0, from) * 44100.0); i < end; ++i)
            most = std::max({most, std::abs(static_cast<int>(samples[2 * i])),
                             std::abs(static_cast<int>(samples[2 * i + 1]))});
        return most;
    };
    auto describe = [](double from, double to) {
        std::ostringstream text;
        text << from << " to " << to << " s";
        return text.str();
    };
    // MP3 sounds begin with up to ~30 ms of encoder delay; 10 ms cover the frame a call lands in.
    constexpr double kDelay = 0.04;
    constexpr int kAudible = 300;
    for (double start : effectStarts)
        if (peakOf(start, start + kDelay + 0.05) < kAudible)
            return fail(path + ": no sound " + describe(start, start + kDelay + 0.05) +
                        ", where an effect starts");
    for (const Span& span : spans) {
        if (span.what.rfind("music ", 0) != 0 || span.from >= 1e9) continue;
        for (double at = span.from + kDelay; at + 0.25 <= std::min(span.to, seconds); at += 0.25)
            if (peakOf(at, at + 0.25) < kAudible)
                return fail(path + ": no sound " + describe(at, at + 0.25) + " while " + span.what +
                            " plays");
    }
    // Silence wherever nothing plays, checked in 10 ms steps with a step's margin around each sound.
    std::size_t silentSteps = 0;
    for (double at = 0.0; at + 0.01 <= seconds; at += 0.01) {
        const bool sounding = std::any_of(spans.begin(), spans.end(), [&](const Span& span) {
            return span.from < at + 0.02 && span.to + 0.01 > at;
        });
        if (sounding) continue;
        ++silentSteps;
        if (peakOf(at, at + 0.01) != 0)
            return fail(path + ": sound " + describe(at, at + 0.01) + ", where nothing plays");
    }
    std::cout << path << ": " << seconds << " s, " << effectStarts.size() << " effects, "
              << silentSteps / 100.0 << " s of silence checked" << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return fail("usage: runner_check dump|log|png|text|boxes FILE CHECK...");
    const std::string kind = argv[1];
    const std::string path = argv[2];
    const std::vector<std::string> args(argv + 3, argv + argc);
    if (kind == "dump") return checkDump(path, args);
    if (kind == "log") return checkLog(path, args);
    if (kind == "png") return checkPng(path, args);
    if (kind == "boxes") return checkBoxes(path, args);
    if (kind == "wav") return checkWav(path, args);
    if (kind == "text" && args.size() == 2 && args[0] == "contains") {
        std::string text;
        if (!readFile(path, text)) return fail("cannot read " + path);
        if (text.find(args[1]) == std::string::npos)
            return fail(path + " does not contain \"" + args[1] + "\"");
        return 0;
    }
    return fail("unknown check " + kind);
}
