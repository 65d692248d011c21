// Screen scaling and layout placement: the scale formulas, every SCALETYPE and ALIGNTYPE at two window sizes,
// out-of-range values, the ancestor scale and visibility walks, and the one-shot animation node.

#include "frame/ALIGNTYPE.h"
#include "frame/SCALETYPE.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkScreenManager.h"

#include "fw/render/GLView.h"
#include "fw/scene/Node.h"
#include "fw/scene/Scene.h"
#include "fw/testing/Harness.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Absolute tolerance for the placed scales and positions. Ratios such as 1080 / 680 have no exact
// float value, and the error grows once they are multiplied by a canvas side.
constexpr float kTolerance = 1e-3f;

// Writes layout files for one test into a temporary directory. The paths it returns point into
// m_dir, so the object has to stay in scope until the last layout has been loaded.
class LayoutFiles {
public:
    // Writes `text` as `name` and returns its absolute path.
    std::string write(const std::string& name, const std::string& text) const {
        // EXPECT and not ASSERT, because gtest's fatal macros can only return from void functions.
        // After a failed write the path is still returned, and the load that follows fails as
        // well.
        EXPECT_TRUE(m_dir.writeFile(name, text)) << name;
        return m_dir.file(name);
    }
    // A canvas of w × h whose root sits at an authored position (which placement must override), with an
    // optional authored root scale.
    std::string canvas(const std::string& name, int w, int h, const std::string& rootScale = "1") const {
        // rootScale is pasted into the JSON unquoted, so it can be one number ("1") or a pair
        // ("[0.5,0.25]"). The child is there so that expectPlacement can tell a whole tree from a
        // bare root.
        return write(name, "{\"version\":1,\"canvas\":[" + std::to_string(w) + "," + std::to_string(h) +
                               "],\"root\":{\"type\":\"Node\",\"name\":\"root\",\"position\":[17,23],"
                               "\"scale\":" +
                               rootScale + ",\"children\":[{\"type\":\"Node\",\"name\":\"child\"}]}}");
    }

private:
    fw::testing::TemporaryDirectory m_dir{"game-screen"};
};

// One scale type with the root scale it should give. The type is an int so that the table can also
// hold values that are no SCALETYPE.
struct ScaleCase {
    int scale;
    float expectedX;
    float expectedY;
};

// One alignment with the position it should give on an unscaled canvas; an int for the same reason
// as in ScaleCase.
struct AlignCase {
    int align;
    float expectedX;
    float expectedY;
};

// Loads `file` for a 768 × 1024 design size and checks the root's scale and position. The design
// size is fixed here, so the file must have been written with that canvas. The fatal null check
// leaves only this helper, so a caller's loop goes on to its next combination.
void expectPlacement(const std::string& file, int align, int scale, float sx, float sy, float x, float y) {
    // The loops call this from a single line, so the trace is what tells which combination failed.
    SCOPED_TRACE("align " + std::to_string(align) + ", scale " + std::to_string(scale));
    fw::Node* node = ZelkReaderManager::getInstance()->getNodeFromStudio(
        file, static_cast<ALIGNTYPE>(align), static_cast<SCALETYPE>(scale), 768, 1024);
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->getScaleX(), sx, kTolerance);
    EXPECT_NEAR(node->getScaleY(), sy, kTolerance);
    EXPECT_NEAR(node->getPositionX(), x, kTolerance);
    EXPECT_NEAR(node->getPositionY(), y, kTolerance);
    // The node comes back without a parent; adding it to a scene is left to the caller.
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_NE(node->getChildByName("child"), nullptr);
}

} // namespace

// With the window as large as the design, both ratios are 1 and no space is left over, so no
// combination may move or scale the root. The authored position (17, 23) must still become (0, 0),
// even for ALIGN_NONE.
TEST(ScreenScale, DesignSizedWindowGivesScaleOneAndOriginForEveryType) {
    fw::testing::Harness harness(fw::Size(768, 1024));
    LayoutFiles files;
    const std::string file = files.canvas("scene.csb", 768, 1024);
    ZelkScreenManager* screen = ZelkScreenManager::getInstance();
    EXPECT_FLOAT_EQ(screen->getScreenBigScale(768, 1024), 1.0f);
    EXPECT_FLOAT_EQ(screen->getScreenSmallScale(768, 1024), 1.0f);
    // Both loops rely on the enumerators being consecutive, with the NONE values first and these
    // two last.
    for (int scale = SCALE_NONE; scale <= SCALE_FULL_Y; ++scale)
        for (int align = ALIGN_NONE; align <= ALIGN_CENTER_BOTTOM; ++align)
            expectPlacement(file, align, scale, 1.0f, 1.0f, 0.0f, 0.0f);
}

// The width ratio is 1080 / 768 = 1.40625 and the height ratio 1920 / 1024 = 1.875. The big scale
// takes the larger of the two, the small scale the smaller, and the full scales take one axis
// each.
TEST(ScreenScale, FormulasOnATallWindow) {
    fw::testing::Harness harness(fw::Size(1080, 1920));
    ZelkScreenManager* screen = ZelkScreenManager::getInstance();
    EXPECT_FLOAT_EQ(screen->getScreenBigScale(768, 1024), 1920.0f / 1024.0f);
    EXPECT_FLOAT_EQ(screen->getScreenSmallScale(768, 1024), 1080.0f / 768.0f);
    EXPECT_FLOAT_EQ(screen->getScreenFullScaleX(768), 1080.0f / 768.0f);
    EXPECT_FLOAT_EQ(screen->getScreenFullScaleY(1024), 1920.0f / 1024.0f);
    // The 680_1024 variants take no arguments and use 680 × 1024 as the design size: the width
    // ratio becomes about 1.588, while the height ratio stays 1.875.
    EXPECT_FLOAT_EQ(screen->getScreenBigScale680_1024(), 1920.0f / 1024.0f);
    EXPECT_FLOAT_EQ(screen->getScreenSmallScale680_1024(), 1080.0f / 680.0f);
    EXPECT_FLOAT_EQ(screen->getScreenFullScaleX680_1024(), 1080.0f / 680.0f);
    EXPECT_FLOAT_EQ(screen->getScreenFullScaleY680_1024(), 1920.0f / 1024.0f);
    // A wide window turns which ratio is the big one.
    EXPECT_FLOAT_EQ(screen->getScreenBigScale(100, 400), 1080.0f / 100.0f);
    // For a 100 × 400 design the width ratio is 10.8 and the height ratio 4.8, so the small scale
    // now comes from the height.
    EXPECT_FLOAT_EQ(screen->getScreenSmallScale(100, 400), 1920.0f / 400.0f);
}

// Resizes the window halfway through. A manager that kept the size from its first call would still
// answer 1.0 afterwards.
TEST(ScreenScale, WindowSizeIsReadAtEachCall) {
    fw::testing::Harness harness(fw::Size(768, 1024));
    ZelkScreenManager* screen = ZelkScreenManager::getInstance();
    EXPECT_FLOAT_EQ(screen->getScreenSmallScale(768, 1024), 1.0f);
    // Only the width is halved: the ratios become 0.5 and 1.0, and the small scale has to follow
    // the width.
    harness.director().getOpenGLView()->setFrameSize(fw::Size(384, 1024));
    EXPECT_FLOAT_EQ(screen->getScreenSmallScale(768, 1024), 0.5f);
    EXPECT_FLOAT_EQ(screen->getScreenFullScaleX680_1024(), 384.0f / 680.0f);
}

TEST(ScreenScale, EveryScaleTypeOnATallWindow) {
    fw::testing::Harness harness(fw::Size(1080, 1920));
    LayoutFiles files;
    const std::string file = files.canvas("scene.csb", 768, 1024);
    const float wide = 1080.0f / 768.0f;
    const float tall = 1920.0f / 1024.0f;
    // SCALE_FULL is the only row whose axes differ; FULL_X and FULL_Y use their one ratio on both
    // axes. The last three rows are outside the enum and must leave the root at scale 1.
    const ScaleCase cases[] = {
        {SCALE_NONE, 1.0f, 1.0f},
        {SCALE_BIG, tall, tall},
        {SCALE_SMALL, wide, wide},
        {SCALE_FULL, wide, tall},
        {SCALE_FULL_X, wide, wide},
        {SCALE_FULL_Y, tall, tall},
        {0, 1.0f, 1.0f},
        {7, 1.0f, 1.0f},
        {-3, 1.0f, 1.0f},
    };
    // ALIGN_NONE pins the position to the origin, so the rows differ in scale only.
    for (const ScaleCase& c : cases)
        expectPlacement(file, ALIGN_NONE, c.scale, c.expectedX, c.expectedY, 0.0f, 0.0f);
}

TEST(ScreenScale, EveryAlignTypeOnATallWindow) {
    fw::testing::Harness harness(fw::Size(1080, 1920));
    LayoutFiles files;
    const std::string file = files.canvas("scene.csb", 768, 1024);
    // Unscaled, the canvas leaves 312 × 896 free: every alignment lands somewhere different.
    const AlignCase unscaled[] = {
        {ALIGN_NONE, 0, 0},
        {ALIGN_CENTER, 156, 448},
        {ALIGN_LEFT_BOTTOM, 0, 0},
        {ALIGN_LEFT_TOP, 0, 896},
        {ALIGN_LEFT_CENTER, 0, 448},
        {ALIGN_CENTER_TOP, 156, 896},
        {ALIGN_RIGHT_BOTTOM, 312, 0},
        {ALIGN_RIGHT_TOP, 312, 896},
        {ALIGN_RIGHT_CENTER, 312, 448},
        {ALIGN_CENTER_BOTTOM, 156, 0},
        {0, 0, 0},
        {11, 0, 0},
        {-1, 0, 0},
    };
    // The free space is 1080 - 768 = 312 across and 1920 - 1024 = 896 up. Centring takes half of
    // it, right and top take all, left and bottom none. The three values outside the enum behave
    // like ALIGN_NONE.
    for (const AlignCase& c : unscaled)
        expectPlacement(file, c.align, SCALE_NONE, 1.0f, 1.0f, c.expectedX, c.expectedY);

    // The width ratio turns the canvas into 1080 × 1440, the height ratio into 1440 × 1920.
    // Alignment works with these scaled sizes, not with the authored ones.
    const float wide = 1080.0f / 768.0f;
    const float tall = 1920.0f / 1024.0f;
    // The width fits: the 1080 × 1440 canvas is centred vertically.
    expectPlacement(file, ALIGN_CENTER, SCALE_SMALL, wide, wide, 0, 240);
    // The top alignment takes the whole free height, 1920 - 1440 = 480, where the centred case
    // above takes half.
    expectPlacement(file, ALIGN_CENTER_TOP, SCALE_SMALL, wide, wide, 0, 480);
    // The height fits: the 1440 wide canvas overflows on both sides.
    expectPlacement(file, ALIGN_CENTER, SCALE_BIG, tall, tall, -180, 0);
    // Free space may be negative and is not clamped: 1080 - 1440 = -360, so the right edges meet
    // and the canvas sticks out on the left.
    expectPlacement(file, ALIGN_RIGHT_BOTTOM, SCALE_FULL_Y, tall, tall, -360, 0);
    // SCALE_FULL fills the window on both axes, which leaves nothing to distribute, so every
    // alignment ends at the origin.
    for (int align = ALIGN_NONE; align <= ALIGN_CENTER_BOTTOM; ++align)
        expectPlacement(file, align, SCALE_FULL, wide, tall, 0, 0);
    // Out-of-range values: scaled but left at the origin; unscaled and aligned.
    expectPlacement(file, 42, SCALE_SMALL, wide, wide, 0, 0);
    // The two arguments fall back independently: an unknown scale does not switch off the
    // alignment, which still centres the unscaled canvas.
    expectPlacement(file, ALIGN_CENTER, 42, 1.0f, 1.0f, 156, 448);
}

// SCALE_NONE leaves the root's own scale alone instead of resetting it to 1, and alignment
// measures the canvas with it: 768 × 0.5 = 384 and 1024 × 0.25 = 256, so the centred root lands at
// (348, 832).
TEST(ScreenScale, AuthoredScaleIsKeptByScaleNoneAndUsedForAlignment) {
    fw::testing::Harness harness(fw::Size(1080, 1920));
    LayoutFiles files;
    const std::string file = files.canvas("half.csb", 768, 1024, "[0.5,0.25]");
    expectPlacement(file, ALIGN_CENTER, SCALE_NONE, 0.5f, 0.25f, (1080 - 384) / 2.0f, (1920 - 256) / 2.0f);
}

TEST(ScreenScale, PopUpCanvasUsesThe680By1024Formulas) {
    fw::testing::Harness harness(fw::Size(1080, 1920));
    LayoutFiles files;
    const std::string file = files.canvas("popup.csb", 680, 1024);
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    // About 1.588. It is the smaller ratio here, since the height gives 1.875, so SCALE_SMALL fits
    // the width and leaves 1920 - 1626.4 = 293.6 free in height, half of it below the canvas.
    const float small = 1080.0f / 680.0f;

    fw::Node* centred = reader->getNodeFromStudio680_1024(file, ALIGN_CENTER, SCALE_SMALL);
    ASSERT_NE(centred, nullptr);
    EXPECT_NEAR(centred->getScaleX(), small, kTolerance);
    EXPECT_NEAR(centred->getPositionX(), 0.0f, kTolerance);
    EXPECT_NEAR(centred->getPositionY(), (1920.0f - small * 1024.0f) / 2.0f, kTolerance);

    // SCALE_FULL takes each axis from its own ratio. The width is filled exactly, so centring adds
    // no x offset.
    fw::Node* stretched = reader->getNodeFromStudio680_1024(file, ALIGN_CENTER_BOTTOM, SCALE_FULL);
    ASSERT_NE(stretched, nullptr);
    EXPECT_NEAR(stretched->getScaleX(), small, kTolerance);
    EXPECT_NEAR(stretched->getScaleY(), 1920.0f / 1024.0f, kTolerance);
    EXPECT_NEAR(stretched->getPositionX(), 0.0f, kTolerance);
}

// Callers get null, not a partly built tree, both for JSON that stops in the middle and for a file
// that does not exist. The enum arguments are all valid, so the file alone is the cause.
TEST(ScreenScale, MissingOrMalformedLayoutYieldsNull) {
    fw::testing::Harness harness(fw::Size(768, 1024));
    LayoutFiles files;
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    const std::string broken = files.write("broken.csb", "{\"version\":1,\"root\":");
    EXPECT_EQ(reader->getNodeFromStudio(broken, ALIGN_CENTER, SCALE_BIG, 768, 1024), nullptr);
    EXPECT_EQ(reader->getNodeFromStudio680_1024("no_such_layout.csb", ALIGN_CENTER, SCALE_SMALL), nullptr);
    EXPECT_EQ(reader->getActionNodeFromStudio("no_such_layout.csb", ALIGN_CENTER, SCALE_SMALL, false),
              nullptr);
}

// The result is the product of the node's own scale and those above it. For `node` that is 0.5 × 2
// × 1.5 = 1.5 on x and 2 × 3 × 1 = 6 on y.
TEST(ScreenScale, NodeScaleMultipliesEveryAncestor) {
    fw::testing::Harness harness(fw::Size(768, 1024));
    fw::Node* grandparent = fw::Node::create();
    fw::Node* parent = fw::Node::create();
    fw::Node* node = fw::Node::create();
    grandparent->addChild(parent);
    parent->addChild(node);
    harness.scene()->addChild(grandparent);
    // The scene is an ancestor too; at scale 1 it cannot change the expected products.
    harness.scene()->setScale(1.0f, 1.0f);
    // The x and y factors differ at each level, so an axis mixed up anywhere in the walk would
    // change a result.
    grandparent->setScale(1.5f, 1.0f);
    parent->setScale(2.0f, 3.0f);
    node->setScale(0.5f, 2.0f);
    ZelkScreenManager* screen = ZelkScreenManager::getInstance();
    EXPECT_FLOAT_EQ(screen->getScreenNodeScaleX(node), 1.5f);
    EXPECT_FLOAT_EQ(screen->getScreenNodeScaleY(node), 6.0f);
    EXPECT_FLOAT_EQ(screen->getScreenNodeScaleX(parent), 3.0f);
    EXPECT_FLOAT_EQ(screen->getScreenNodeScaleY(grandparent), 1.0f);
}

TEST(ScreenScale, NodeVisibleLooksAtAncestorsOnly) {
    fw::testing::Harness harness(fw::Size(768, 1024));
    fw::Node* grandparent = fw::Node::create();
    fw::Node* parent = fw::Node::create();
    fw::Node* node = fw::Node::create();
    grandparent->addChild(parent);
    parent->addChild(node);
    harness.scene()->addChild(grandparent);
    ZelkScreenManager* screen = ZelkScreenManager::getInstance();

    EXPECT_TRUE(screen->getScreenNodeVisible(node));
    node->setVisible(false);
    EXPECT_TRUE(screen->getScreenNodeVisible(node)) << "its own visibility is not looked at";
    // Each step restores the flag it changed, so that just one node is hidden at a time and the
    // answer can be put down to it.
    node->setVisible(true);
    grandparent->setVisible(false);
    EXPECT_FALSE(screen->getScreenNodeVisible(node)) << "a hidden grandparent hides it";
    EXPECT_FALSE(screen->getScreenNodeVisible(parent));
    // The grandparent is the hidden node itself, but everything above it is visible, so the answer
    // is true.
    EXPECT_TRUE(screen->getScreenNodeVisible(grandparent));
    grandparent->setVisible(true);
    harness.scene()->setVisible(false);
    EXPECT_FALSE(screen->getScreenNodeVisible(node)) << "the walk goes up to the root";

    // Without a parent there is nothing to walk, so even a hidden node counts as visible.
    fw::Node* orphan = fw::Node::create();
    orphan->setVisible(false);
    EXPECT_TRUE(screen->getScreenNodeVisible(orphan));
    // Null is a permitted argument and counts as not visible.
    EXPECT_FALSE(screen->getScreenNodeVisible(nullptr));
}

TEST(ScreenScale, OneShotAnimationNodeRemovesItselfWhenItsTimelineEnds) {
    fw::testing::Harness harness(fw::Size(768, 1024));
    LayoutFiles files;
    // The star moves from x = 0 to x = 300 in 30 frames, 10 points a frame, so its position tells
    // which frame is being shown.
    const std::string file = files.write(
        "anim.csb",
        "{\"version\":1,\"canvas\":[768,1024],\"root\":{\"children\":[{\"name\":\"star\",\"actionTag\":5,"
        "\"position\":[0,0]}]},\"timeline\":{\"duration\":30,\"tracks\":[{\"actionTag\":5,\"property\":"
        "\"position\",\"keys\":[{\"frame\":0,\"value\":[0,0]},{\"frame\":30,\"value\":[300,0]}]}]}}");
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();

    // The last argument chooses looping: with false the node takes itself out of its parent at the
    // end, with true it starts over.
    fw::Node* once = reader->getActionNodeFromStudio(file, ALIGN_NONE, SCALE_NONE, false);
    fw::Node* looping = reader->getActionNodeFromStudio(file, ALIGN_NONE, SCALE_NONE, true);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(looping, nullptr);
    harness.scene()->addChild(once);
    harness.scene()->addChild(looping);
    // The star is looked up now and kept, since it is read again only after the other node has
    // gone.
    fw::Node* loopingStar = looping->getChildByName("star");
    ASSERT_NE(loopingStar, nullptr);

    harness.stepFrames(15);
    EXPECT_NEAR(once->getChildByName("star")->getPositionX(), 150.0f, 0.5f) << "played from frame 0";
    harness.stepFrames(14);
    EXPECT_EQ(once->getParent(), harness.scene()) << "still there on frame 29";
    // 15 + 14 + 1 = 30 frames, the full duration. From here on `once` may be destroyed, so the
    // checks read the scene's child list and no longer use that pointer.
    harness.stepFrames(1);
    ASSERT_EQ(harness.scene()->getChildrenCount(), 1u) << "gone on frame 30";
    EXPECT_EQ(harness.scene()->getChildren().front(), looping);

    // 30 + 45 = 75 frames in all; two rounds take 60, and frame 15 of the next puts the star at
    // 150 again.
    harness.stepFrames(45);
    EXPECT_EQ(looping->getParent(), harness.scene());
    EXPECT_NEAR(loopingStar->getPositionX(), 150.0f, 0.5f) << "frame 75 is frame 15 of the third round";
}
