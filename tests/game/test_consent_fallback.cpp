// The first-start consent when its layout cannot be used: the player still sees what they agree to, and can
// agree.
#include "support/GameHarness.h"
#include "support/PackCopy.h"

#include "frame/CURRENTSCENE.h"
#include "frame/ZelkScreenManager.h"
#include "fw/render/Surface.h"
#include "fw/scene/Node.h"
#include "fw/storage/SettingsStore.h"
#include "fw/text/Label.h"
#include "services/YinSiView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kLayout = "yinsizhengce_res/yinsi_view_shu.csb";
// Logged under "consent" when the fallback is used. One test requires this line and the other
// requires its absence, which tells the two dialogs apart.
const char* const kFallbackLine = "showing the plain consent dialog";

// The texts of the labels under `node`.
std::vector<std::string> labelTexts(fw::Node* node) {
    std::vector<std::string> texts;
    if (auto* label = dynamic_cast<fw::Label*>(node)) {
        // A label without a font or with zero width would show the player nothing, so its text
        // does not count as readable.
        if (label->hasFont() && label->getContentSize().width > 0.0f) texts.push_back(label->getText());
    }
    // A node's own text comes before those of its children, which keep their child order.
    for (fw::Node* child : node->getChildren()) {
        const std::vector<std::string> below = labelTexts(child);
        texts.insert(texts.end(), below.begin(), below.end());
    }
    return texts;
}

// Searches each label separately, so a phrase split over two labels is not found.
bool containsText(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

// The rendered colour at a point of `node`'s content rectangle, given as fractions of its size.
std::vector<uint8_t> colourAt(const fw::Surface& frame, fw::Node* node, float fx, float fy) {
    const fw::Size size = node->getContentSize();
    const fw::Vec2 point = node->convertToWorldSpace(fw::Vec2(size.width * fx, size.height * fy));
    std::vector<uint8_t> rgba;
    frame.readRGBA(rgba);
    const int x = static_cast<int>(point.x);
    // World y grows upwards while the rows count from the top. In a frame 1024 high, y = 512 gives
    // row 1024 - 1 - 512 = 511. The point has to lie inside the frame, as the index is used
    // directly.
    const int row = frame.getHeight() - 1 - static_cast<int>(point.y);
    // Four bytes per pixel; the alpha byte is left out of the result.
    const std::size_t at = (static_cast<std::size_t>(row) * frame.getWidth() + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2]};
}

// The contrast of two colours (0-255 channels), from 1 to 21.
double contrast(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second) {
    auto luminance = [](const std::vector<uint8_t>& c) {
        auto linear = [](uint8_t v) {
            const double x = v / 255.0;
            // Undoes the sRGB curve, because the weights below apply to linear light.
            return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
    };
    const double a = luminance(first);
    const double b = luminance(second);
    // Taking the larger value first makes the order of the arguments irrelevant. White on black
    // gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Depth first, with the node itself tried before its children. Unlike labelTexts it also returns
// labels that have no font or width.
fw::Label* firstLabel(fw::Node* node) {
    if (auto* label = dynamic_cast<fw::Label*>(node)) return label;
    for (fw::Node* child : node->getChildren())
        if (fw::Label* label = firstLabel(child)) return label;
    return nullptr;
}

} // namespace

// Breaks the pack in a different way for each case, then expects the same readable dialog and a
// working agreement from all of them.
TEST(ConsentFallback, WithoutAUsableLayoutThePlayerStillReadsAndAgrees) {
    struct Case {
        const char* label;
        // Returns false when the pack could not be altered, which stops the test before it could
        // pass on an intact layout.
        std::function<bool(PackCopy&)> change;
    };
    const std::vector<Case> cases = {
        {"no layout", [](PackCopy& pack) { return pack.remove(kLayout); }},
        {"garbage layout", [](PackCopy& pack) { return pack.replace(kLayout, "\x7f\x45garbage{"); }},
        {"layout without the dialog",
         [](PackCopy& pack) {
             // Well-formed JSON with a root node but no "di", so the fallback has to react to
             // missing nodes as well as to a file that cannot be read.
             return pack.replace(kLayout, R"({"version": 1, "canvas": [680, 1024],
                                              "root": {"type": "Node", "name": "yinsi_view_shu"}})");
         }},
        {"no agree picture", [](PackCopy& pack) { return pack.remove("yinsizhengce_res/agree.png"); }},
    };
    for (const Case& c : cases) {
        // Names the case in failure messages. A failed ASSERT leaves the whole test, so the cases
        // after it do not run.
        SCOPED_TRACE(c.label);
        // A new copy for each case keeps one change from reaching the next. Being declared before
        // the game, it is also destroyed after it, so the directory outlasts its user.
        PackCopy pack;
        ASSERT_TRUE(pack.isValid());
        ASSERT_TRUE(c.change(pack));
        GameHarnessOptions options;
        options.consent = Consent::NotYet;
        options.contentDirectory = pack.getPath();
        // Must follow the change to the pack, because the pop-up is already built by the time the
        // harness has booted.
        GameHarness game(options);
        ASSERT_TRUE(game.isBooted());
        EXPECT_TRUE(game.hasLogLine("consent", kFallbackLine));

        game.stepSeconds(0.6);
        auto* view = dynamic_cast<YinSiView*>(game.findNode(":YinSiView"));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->getIsTouchEnabled());
        fw::Node* dialog = game.findNode(":YinSiView/di");
        fw::Node* agree = game.findNode(":YinSiView/di/agree");
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(agree, nullptr);
        EXPECT_FLOAT_EQ(dialog->getScale(), 1.0f);
        const std::vector<std::string> texts = labelTexts(dialog);
        EXPECT_TRUE(containsText(texts, "Privacy Policy"));
        EXPECT_TRUE(containsText(texts, "Tap Agree to start playing"));
        // An exact match: the button holds one readable label and no other text.
        EXPECT_EQ(labelTexts(agree), std::vector<std::string>{"Agree"});

        // The button is drawn where it is hit: green beside its word.
        const std::vector<uint8_t> colour = colourAt(game.render(), agree, 0.08f, 0.5f);
        // The sample sits 8% in from the left edge at half height, clear of the word. The sums are
        // done as int, so adding 60 cannot wrap around at 255.
        EXPECT_GT(colour[1], colour[0] + 60);
        EXPECT_GT(colour[1], colour[2] + 60);
        // Each button's word reads on its face (4.5:1, the floor for text).
        for (const char* path : {":YinSiView/di/agree", ":YinSiView/di/disagree"}) {
            fw::Node* button = game.findNode(path);
            ASSERT_NE(button, nullptr) << path;
            fw::Label* word = firstLabel(button);
            ASSERT_NE(word, nullptr) << path;
            // The ink is the label's own colour, while the face is read from the rendered frame.
            const fw::Color3B ink = word->getColor();
            EXPECT_GE(contrast({ink.r, ink.g, ink.b}, colourAt(game.render(), button, 0.08f, 0.5f)), 4.5)
                << path;
        }

        ASSERT_TRUE(game.tapNode(":YinSiView/di/agree"));
        EXPECT_TRUE(game.settings().getBoolForKey("yinsi_agree", false));
        // Outlasts the 0.2 s that the logo waits after the agreement.
        game.stepSeconds(0.3);
        EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_LOGO);
    }
}

// The counterpart to the test above: with an intact pack the fallback must stay out of the way.
TEST(ConsentFallback, TheBuiltLayoutIsUsedAsItIs) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    ASSERT_TRUE(game.isBooted());
    EXPECT_FALSE(game.hasLogLine("consent", kFallbackLine));
    // Readable labels would reveal the plain dialog even if its log line were missing.
    EXPECT_TRUE(labelTexts(game.findNode(":YinSiView")).empty()) << "the layout draws its words in pictures";
}
