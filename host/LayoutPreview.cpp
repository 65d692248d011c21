/*
 * Turns a list of layout arguments into one PNG picture. Arguments are first parsed into layer
 * records and settings, so a malformed command line ends the run before any harness exists. Then a
 * harness and a content root are set up, each layer's node is loaded through ZelkReaderManager and
 * added to the harness scene in argument order, the scene is stepped, and the rendered result is
 * saved. Problems are reported on stderr and turned into an exit code.
 */
#include "LayoutPreview.h"

#include "HostOptions.h"
#include "frame/ZelkReaderManager.h"
#include "fw/render/Surface.h"
#include "fw/scene/Node.h"
#include "fw/scene/Scene.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// A well-formed command that could not be carried out: no content directory, a layout that did not
// load, or a picture that could not be written. Bad arguments give kExitUsage instead, so a
// calling script can tell the two apart.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The initial values stand for fields left out of the argument, so "mask.csb" alone means
// center-bottom, small and not playing. The usage text repeats these defaults and has to change
// with them.
struct PreviewLayer {
    std::string file;
    ALIGNTYPE align = ALIGN_CENTER_BOTTOM;
    SCALETYPE scale = SCALE_SMALL;
    bool play = false;
};

// Built on the first call and returned by reference, so the find() and end() that parseLayer
// compares come from the same map. The keys are the exact, case-sensitive words accepted; the
// usage text lists them separately.
const std::map<std::string, ALIGNTYPE>& alignNames() {
    static const std::map<std::string, ALIGNTYPE> names = {
        {"none", ALIGN_NONE},           {"center", ALIGN_CENTER},         {"left-bottom", ALIGN_LEFT_BOTTOM},
        {"left-top", ALIGN_LEFT_TOP},   {"left-center", ALIGN_LEFT_CENTER}, {"center-top", ALIGN_CENTER_TOP},
        {"right-bottom", ALIGN_RIGHT_BOTTOM}, {"right-top", ALIGN_RIGHT_TOP},
        {"right-center", ALIGN_RIGHT_CENTER}, {"center-bottom", ALIGN_CENTER_BOTTOM}};
    return names;
}

const std::map<std::string, SCALETYPE>& scaleNames() {
    static const std::map<std::string, SCALETYPE> names = {{"none", SCALE_NONE},     {"big", SCALE_BIG},
                                                           {"small", SCALE_SMALL},   {"full", SCALE_FULL},
                                                           {"full-x", SCALE_FULL_X}, {"full-y", SCALE_FULL_Y}};
    return names;
}

// FILE[:ALIGN[:SCALE[:play]]]
std::optional<PreviewLayer> parseLayer(const std::string& text, std::string& error) {
    // Fields are positional: a scale needs an alignment before it, and "play" needs both.
    // "mask_bg.csb:center:big" splits into three fields, giving ALIGN_CENTER and SCALE_BIG with
    // play left false.
    std::vector<std::string> fields;
    std::stringstream stream(text);
    std::string field;
    while (std::getline(stream, field, ':'))
        fields.push_back(field);
    // Empty text yields no fields at all, hence the first test before fields[0] is read. getline
    // yields nothing after a final colon, so "a.csb:" counts as one field, while "a.csb::big" has
    // an empty second field and fails the alignment lookup.
    if (fields.empty() || fields[0].empty() || fields.size() > 4) {
        error = "a layout is FILE[:ALIGN[:SCALE[:play]]], not \"" + text + "\"";
        return std::nullopt;
    }
    PreviewLayer layer;
    layer.file = fields[0];
    if (fields.size() > 1) {
        const auto align = alignNames().find(fields[1]);
        if (align == alignNames().end()) {
            error = "unknown alignment \"" + fields[1] + "\" in \"" + text + "\"";
            return std::nullopt;
        }
        layer.align = align->second;
    }
    if (fields.size() > 2) {
        const auto scale = scaleNames().find(fields[2]);
        if (scale == scaleNames().end()) {
            error = "unknown scaling \"" + fields[2] + "\" in \"" + text + "\"";
            return std::nullopt;
        }
        layer.scale = scale->second;
    }
    if (fields.size() > 3) {
        if (fields[3] != "play") {
            error = "the fourth field of \"" + text + "\" can only be \"play\"";
            return std::nullopt;
        }
        layer.play = true;
    }
    return layer;
}

// Hands back the exit code so that a caller can report and leave in one return statement.
int usage(const std::string& message) {
    std::cerr << "glimmerova preview: " << message << "\n\n" << getLayoutPreviewUsage();
    return kExitUsage;
}

} // namespace

const char* getLayoutPreviewUsage() {
    return R"(usage: glimmerova preview LAYOUT... --out FILE.png [options]
Draws layouts of the content pack on a window, placed as the game places them, one over the other in the
order given, and writes the picture.

  LAYOUT                 FILE[:ALIGN[:SCALE[:play]]], e.g. mask_bg.csb:center:big mask.csb
                         ALIGN: none center left-bottom left-top left-center center-top right-bottom
                                right-top right-center center-bottom (center-bottom)
                         SCALE: none big small full full-x full-y (small)
                         play: run the layout's timeline, looping
  --size WxH             window size (768x1024)
  --design WxH           design canvas the scaling is computed for (768x1024)
  --seconds S            time to run before the picture is taken (0: one frame)
  --content DIR          content pack (the one of the build)
  --out FILE.png         where to write the picture
)";
}

// Reading starts at argv[0], so the caller passes only the arguments that follow the command
// itself. Options and layouts may be mixed; a repeated option keeps its last value.
int runLayoutPreview(int argc, char** argv, const std::string& defaultContent) {
    std::vector<PreviewLayer> layers;
    fw::Size window(768, 1024);
    fw::Size design(768, 1024);
    double seconds = 0.0;
    std::string content = defaultContent;
    std::string out;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--help") {
            std::cout << getLayoutPreviewUsage();
            return 0;
        }
        // True only for a match at position 0, so a file name with "--" further in is still a
        // layout.
        if (argument.rfind("--", 0) == 0) {
            if (!hasValue) return usage(argument + " needs a value");
            // Advancing i here keeps the value from being read as a layout on the next pass. It is
            // taken as it stands, even if it begins with "--".
            const std::string value = argv[++i];
            if (argument == "--size") {
                if (!parseSize(value, window)) return usage("--size takes WxH, not \"" + value + "\"");
            } else if (argument == "--design") {
                if (!parseSize(value, design)) return usage("--design takes WxH, not \"" + value + "\"");
            } else if (argument == "--seconds") {
                char* end = nullptr;
                seconds = std::strtod(value.c_str(), &end);
                // strtod leaves end at the first character it could not use, so "5s" is refused.
                // An empty value would pass that test, hence its own check. The range is written
                // as a negation because NaN fails both comparisons and is therefore refused too.
                if (value.empty() || *end != '\0' || !(seconds >= 0.0 && seconds <= 600.0))
                    return usage("--seconds takes 0 to 600, not \"" + value + "\"");
            } else if (argument == "--content") {
                content = value;
            } else if (argument == "--out") {
                out = value;
            } else {
                return usage("unknown option " + argument);
            }
            continue;
        }
        std::string error;
        std::optional<PreviewLayer> layer = parseLayer(argument, error);
        if (!layer) return usage(error);
        layers.push_back(*layer);
    }
    if (layers.empty()) return usage("no layout given");
    if (out.empty()) return usage("--out FILE.png is required");
    std::error_code ignored;
    // The error_code overload returns false instead of throwing, so a missing or unreadable path
    // ends in the message below.
    if (!std::filesystem::is_directory(content, ignored)) {
        std::cerr << "glimmerova preview: no content pack at " << content << std::endl;
        return kExitFailure;
    }

    fw::testing::Harness harness(window);
    // A named object, because a temporary would be destroyed at the end of this statement, before
    // the layouts load. Declared after the harness, it is also destroyed before it.
    const fw::testing::ContentRootScope root(content, {"common", "sound", "particle"});
    for (const PreviewLayer& layer : layers) {
        fw::Node* node = layer.play
                             ? ZelkReaderManager::getInstance()->getActionNodeFromStudio(layer.file, layer.align,
                                                                                        layer.scale, true)
                             : ZelkReaderManager::getInstance()->getNodeFromStudio(
                                   layer.file, layer.align, layer.scale, design.width, design.height);
        // One failed layout ends the run with no picture written, rather than a picture with a
        // layer missing.
        if (!node) {
            std::cerr << "glimmerova preview: cannot load the layout " << layer.file << std::endl;
            return kExitFailure;
        }
        harness.scene()->addChild(node);
    }
    // Runs even when seconds is 0, so the default picture is taken after one frame; the requested
    // time is added on top of it.
    harness.stepFrames(1);
    harness.stepSeconds(seconds);
    if (!harness.render().saveToPNG(out)) {
        std::cerr << "glimmerova preview: cannot write " << out << std::endl;
        return kExitFailure;
    }
    return 0;
}
