/*
 * Turns command-line arguments into a PNG of one or more layouts drawn over each other in a window
 * of their own. runLayoutPreview checks every argument first, and only then sets up PreviewStage,
 * which replaces the global director, and MissingPictureWatch, which replaces the layout reader's
 * global "Sprite" factory. Each layout is loaded, its missing pictures are reported, and its tree
 * is added to the stage's scene; then frames are run, names are drawn if asked for, and the
 * picture is written. Both helper objects change shared state in their constructors and act on it
 * again in their destructors, so they must outlive the loading and drawing.
 */
#include "LayoutPreview.h"

#include "common/HostOptions.h"
#include "frame/ZelkReaderManager.h"
#include "fw/director/Director.h"
#include "fw/inspect/ClassName.h"
#include "fw/inspect/WindowCenter.h"
#include "fw/io/FileUtils.h"
#include "fw/layout/LayoutReader.h"
#include "fw/render/GLView.h"
#include "fw/render/Surface.h"
#include "fw/scene/Node.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/scheduler/FrameRate.h"
#include "fw/text/Label.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// The arguments were well formed but the work could not be done: no content directory, a layout
// that does not load, or a picture that cannot be written.
constexpr int kExitFailure = 1;
// The arguments themselves were refused; nothing has been loaded or drawn by then.
constexpr int kExitUsage = 2;

// A window of its own with one empty scene and the pack's search paths, for as long as it lives.
class PreviewStage {
public:
    // The old director is destroyed first, so that getInstance() starts from a new one and not
    // from a scene or view set up earlier. The content root and search paths must be set before
    // any layout is loaded, as the layouts are named relative to the pack.
    PreviewStage(const fw::Size& window, const std::string& content) {
        fw::Director::destroyInstance();
        fw::Director& director = fw::Director::getInstance();
        director.setOpenGLView(std::make_unique<fw::GLView>("preview", window));
        director.runWithScene(fw::Scene::create());
        fw::FileUtils& files = fw::FileUtils::getInstance();
        files.setContentRoot(content);
        files.setSearchPaths({"common", "sound", "particle"});
        files.purgeCachedEntries();
    }
    ~PreviewStage() { fw::Director::destroyInstance(); }
    PreviewStage(const PreviewStage&) = delete;
    PreviewStage& operator=(const PreviewStage&) = delete;

    [[nodiscard]] fw::Scene* scene() const { return fw::Director::getInstance().getRunningScene(); }
    // Runs fixed steps of kFrameSeconds, whatever the real time taken, so a slow machine reaches
    // the same moment of an animation. Zero seconds still runs one frame.
    void stepSeconds(double seconds) {
        const int frames = std::max(1, fw::wholeFramesIn(seconds));
        for (int i = 0; i < frames; ++i)
            fw::Director::getInstance().mainLoop(float(fw::kFrameSeconds));
    }
    // Draws the current state and writes it.
    [[nodiscard]] bool saveTo(const std::string& path) {
        fw::Director& director = fw::Director::getInstance();
        director.setRenderingEnabled(true);
        director.renderNow();
        // A missing frame buffer gives the same false as a failed write, so the caller has one
        // error to handle.
        const fw::Surface* frame = director.getFrameBuffer();
        return frame && frame->saveToPNG(path);
    }
};

// While it lives, every Sprite a layout asks for whose picture cannot be loaded is noted, so that the author
// learns which node of which file wants which picture.
class MissingPictureWatch {
public:
    // Registering hands back the factory that was there before, kept for makeSprite and for the
    // destructor. The lambda holds `this`, so the object must stay where it is and must unregister
    // before it dies; that is why copying is deleted.
    MissingPictureWatch() {
        m_previous = fw::LayoutReader::registerNodeFactory(
            "Sprite", [this](const fw::LayoutNodeInfo& info) { return makeSprite(info); });
    }
    ~MissingPictureWatch() { fw::LayoutReader::registerNodeFactory("Sprite", m_previous); }
    MissingPictureWatch(const MissingPictureWatch&) = delete;
    MissingPictureWatch& operator=(const MissingPictureWatch&) = delete;

    // One line for each sprite noted while loading `file`, whose tree `root` now holds; the notes are then
    // forgotten, as the tree may go away.
    void report(const std::string& file, const fw::Node* root) {
        // Paths are worked out here and not in makeSprite, because a sprite gets its parents only
        // after the factory has returned it.
        for (const Wanted& wanted : m_wanted) {
            std::cout << "missing picture: " << file << ": " << pathBelow(*wanted.sprite, root) << " wants \""
                      << wanted.texture << "\"" << std::endl;
        }
        // The total runs on over all the files, though the notes are dropped after each one.
        m_count += int(m_wanted.size());
        m_wanted.clear();
    }
    [[nodiscard]] int getCount() const { return m_count; }

private:
    // The sprite belongs to its tree, not to this note, so the pointer is good only until
    // report(). When a layout fails to load, the run ends without following it.
    struct Wanted {
        const fw::Node* sprite = nullptr;
        std::string texture;
    };

    // Builds the sprite as it would have been built without the watch: through the earlier factory
    // if there was one, else as a plain sprite with the picture the layout names.
    fw::Node* makeSprite(const fw::LayoutNodeInfo& info) {
        fw::Node* node = nullptr;
        if (m_previous) {
            node = m_previous(info);
        } else if (fw::Sprite* sprite = fw::Sprite::create()) {
            if (!info.texture.empty()) sprite->setTexture(info.texture);
            node = sprite;
        }
        const auto* sprite = dynamic_cast<const fw::Sprite*>(node);
        // A picture was asked for and the sprite still has no texture: that is what counts as
        // missing. A sprite with no picture name is left out, and so is a null or a node of
        // another type, for which the cast gives null.
        if (sprite && !info.texture.empty() && !sprite->getTexture())
            m_wanted.push_back({sprite, info.texture});
        return node;
    }

    // In the form `glimmerova --headless` scripts name nodes by (docs/runner.md).
    static std::string segment(const fw::Node& node) {
        // A node named "btn" with tag 5 gives "btn#5", an unnamed one with that tag "#5", and one
        // with neither gives ":" and its class name.
        std::string text = node.getName();
        if (node.getTag() != fw::Node::kInvalidTag) text += "#" + std::to_string(node.getTag());
        return text.empty() ? ":" + fw::inspect::getClassName(node) : text;
    }
    static std::string pathBelow(const fw::Node& node, const fw::Node* root) {
        // Built from the node upwards, each parent put in front, and `root` itself left out: an
        // "icon" in a "panel" under the root gives "panel/icon".
        std::string path = segment(node);
        for (const fw::Node* up = node.getParent(); up && up != root; up = up->getParent())
            path = segment(*up) + "/" + path;
        return path;
    }

    // Empty when no "Sprite" factory was registered before; makeSprite then creates the sprite
    // itself.
    fw::LayoutReader::NodeFactory m_previous;
    std::vector<Wanted> m_wanted;
    int m_count = 0;
};

// A node's own flag is not enough, as one hidden ancestor hides everything below it.
bool isShown(const fw::Node& node) {
    for (const fw::Node* up = &node; up; up = up->getParent())
        if (!up->isVisible()) return false;
    return true;
}

// The name of every shown, named node under `root` at its centre on the window, white on a dark outline so
// that it reads on any picture.
void addNodeNames(fw::Node* root) {
    constexpr float kFontSize = 14.0f;
    std::vector<const fw::Node*> named;
    // A stack in place of recursion. It starts with the children, so `root` itself gets no label.
    std::vector<const fw::Node*> pending(root->getChildren().begin(), root->getChildren().end());
    while (!pending.empty()) {
        const fw::Node* node = pending.back();
        pending.pop_back();
        if (!node->getName().empty() && isShown(*node)) named.push_back(node);
        // Children are visited even below unnamed or hidden nodes: an unnamed parent may hold
        // named ones, and isShown() turns away those under a hidden parent.
        pending.insert(pending.end(), node->getChildren().begin(), node->getChildren().end());
    }
    fw::Node* names = fw::Node::create();
    for (const fw::Node* node : named) {
        // The window position is used unchanged as a position under `root`, so `root` must share
        // the window's coordinates; the caller passes the scene.
        const fw::Vec2 centre = fw::inspect::getWindowCenter(*node);
        // Nine copies of each name: eight black ones shifted by one unit around the centre make
        // the outline, and the white one at dx = dy = 0 lies over them through its higher z-order.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                fw::Label* label = fw::Label::create(node->getName(), kFontSize);
                if (!label) continue;
                label->setAnchorPoint(fw::Vec2(0.5f, 0.5f));
                label->setPosition(centre.x + float(dx), centre.y + float(dy));
                const bool outline = dx != 0 || dy != 0;
                label->setColor(outline ? fw::Color3B(0, 0, 0) : fw::Color3B(255, 255, 255));
                names->addChild(label, outline ? 0 : 1);
            }
        }
    }
    // The highest possible z-order keeps the names above every layout in the scene.
    root->addChild(names, std::numeric_limits<int>::max());
}

// The initial values are what a field left out on the command line means; the usage text states
// the same defaults.
struct PreviewLayer {
    std::string file;
    ALIGNTYPE align = ALIGN_CENTER_BOTTOM;
    SCALETYPE scale = SCALE_SMALL;
    bool play = false;
};

// The words accepted as ALIGN, listed again in the usage text, so both must change together. The
// map is static because parseLayer compares an iterator from one call with end() from another,
// which is valid only within one and the same map.
const std::map<std::string, ALIGNTYPE>& alignNames() {
    static const std::map<std::string, ALIGNTYPE> names = {{"none", ALIGN_NONE},
                                                           {"center", ALIGN_CENTER},
                                                           {"left-bottom", ALIGN_LEFT_BOTTOM},
                                                           {"left-top", ALIGN_LEFT_TOP},
                                                           {"left-center", ALIGN_LEFT_CENTER},
                                                           {"center-top", ALIGN_CENTER_TOP},
                                                           {"right-bottom", ALIGN_RIGHT_BOTTOM},
                                                           {"right-top", ALIGN_RIGHT_TOP},
                                                           {"right-center", ALIGN_RIGHT_CENTER},
                                                           {"center-bottom", ALIGN_CENTER_BOTTOM}};
    return names;
}

// The words accepted as SCALE; static for the same reason as alignNames().
const std::map<std::string, SCALETYPE>& scaleNames() {
    static const std::map<std::string, SCALETYPE> names = {
        {"none", SCALE_NONE}, {"big", SCALE_BIG},       {"small", SCALE_SMALL},
        {"full", SCALE_FULL}, {"full-x", SCALE_FULL_X}, {"full-y", SCALE_FULL_Y}};
    return names;
}

// FILE[:ALIGN[:SCALE[:play]]]
std::optional<PreviewLayer> parseLayer(const std::string& text, std::string& error) {
    std::vector<std::string> fields;
    std::stringstream stream(text);
    std::string field;
    // "mask_bg.csb:center:big" gives three fields. getline yields nothing after a final colon, so
    // "mask.csb:" is one field and keeps the defaults, while in "mask.csb::big" the second field
    // is empty and is refused as an alignment: to give SCALE, ALIGN must be given too.
    while (std::getline(stream, field, ':'))
        fields.push_back(field);
    // An empty text gives no fields at all, so this is tested before fields[0] is read.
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

// For refused arguments: message and usage go to stderr, while --help prints the usage to stdout
// and returns 0.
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
  --names                draw each shown, named node's name at its centre
  --out FILE.png         where to write the picture
Every node whose picture cannot be found gets a line "missing picture: FILE: PATH wants "PICTURE"" on
stdout, then "missing pictures: N"; the picture is still written.
)";
}

// `argv` must start at the first argument after the command's own name, as element 0 is parsed
// like the others. Layouts and options may be mixed; a repeated option takes its last value, and
// arguments are judged from left to right, so the first bad one is the one reported.
int runLayoutPreview(int argc, char** argv, const std::string& defaultContent) {
    std::vector<PreviewLayer> layers;
    fw::Size window(768, 1024);
    fw::Size design(768, 1024);
    double seconds = 0.0;
    std::string content = defaultContent;
    std::string out;
    bool names = false;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--help") {
            std::cout << getLayoutPreviewUsage();
            return 0;
        }
        if (argument == "--names") {
            names = true;
            continue;
        }
        if (argument.rfind("--", 0) == 0) {
            static const char* const kValued[] = {"--size", "--design", "--seconds", "--content", "--out"};
            // Tested before the value is looked for, so an unknown option in last place is called
            // unknown and not short of a value.
            if (std::find(std::begin(kValued), std::end(kValued), argument) == std::end(kValued))
                return usage("unknown option \"" + argument + "\"");
            if (!hasValue) return usage(argument + " needs a value");
            // Moves past the value, so that the loop does not take it for a layout. Whatever
            // follows is taken, even if it begins with "--".
            const std::string value = argv[++i];
            if (argument == "--size") {
                if (!parseSize(value, window)) return usage("--size takes WxH, not \"" + value + "\"");
            } else if (argument == "--design") {
                if (!parseSize(value, design)) return usage("--design takes WxH, not \"" + value + "\"");
            } else if (argument == "--seconds") {
                char* end = nullptr;
                seconds = std::strtod(value.c_str(), &end);
                // An empty value must be tested by itself, since strtod then stops at the closing
                // zero as if all had been read. `*end` refuses trailing text such as "5s", and the
                // negated range also refuses NaN, for which every comparison is false.
                if (value.empty() || *end != '\0' || !(seconds >= 0.0 && seconds <= 600.0))
                    return usage("--seconds takes 0 to 600, not \"" + value + "\"");
            } else if (argument == "--content") {
                content = value;
            } else if (argument == "--out") {
                out = value;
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
    // With an error code the test does not throw; a path that cannot be examined simply counts as
    // no directory.
    std::error_code ignored;
    if (!std::filesystem::is_directory(content, ignored)) {
        std::cerr << "glimmerova preview: no content pack at " << content << std::endl;
        return kExitFailure;
    }

    // Declared before the watch, so it is destroyed after it: the earlier "Sprite" factory is back
    // in place before the director goes.
    PreviewStage stage(window, content);
    MissingPictureWatch missing;
    for (const PreviewLayer& layer : layers) {
        fw::Node* node = layer.play ? ZelkReaderManager::getInstance()->getActionNodeFromStudio(
                                          layer.file, layer.align, layer.scale, true)
                                    : ZelkReaderManager::getInstance()->getNodeFromStudio(
                                          layer.file, layer.align, layer.scale, design.width, design.height);
        // One layout that does not load ends the run without a picture, though lines about earlier
        // layouts have already been printed.
        if (!node) {
            std::cerr << "glimmerova preview: cannot load the layout " << layer.file << std::endl;
            return kExitFailure;
        }
        // Must come before the next layout is loaded, or its notes would be reported under the
        // wrong file.
        missing.report(layer.file, node);
        stage.scene()->addChild(node);
    }
    std::cout << "missing pictures: " << missing.getCount() << std::endl;
    stage.stepSeconds(seconds);
    // Added after the frames have run, because the labels do not follow their nodes: they mark
    // where the nodes stand in the picture.
    if (names) addNodeNames(stage.scene());
    if (!stage.saveTo(out)) {
        std::cerr << "glimmerova preview: cannot write " << out << std::endl;
        return kExitFailure;
    }
    return 0;
}
