/*
 * Drives a menu through simulated touches and checks which item fires, what it shows and whether
 * the touch was claimed. The fixture writes three solid-colour pictures, hangs a menu under a
 * holder node in the harness scene and registers a fallback touch listener. Item callbacks count
 * taps in the fixture and note the senders, while the fallback listener counts the touches nobody
 * claimed before it. A test adds items, sends touches through the harness, then compares these
 * counters or a pixel of the rendered frame.
 */
#include "fw/base/Log.h"
#include "fw/base/RefPtr.h"
#include "fw/events/EventDispatcher.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/image/Image.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"
#include "fw/ui/Menu.h"
#include "fw/ui/MenuItemImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace fw;
using fw::testing::Harness;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
// Lets gtest print the channels when a colour comparison fails; argument-dependent lookup finds it
// because it shares the namespace of Rgb.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << c.r << "," << c.g << "," << c.b;
}

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// The colour at a window point (y up) of a rendered frame.
Rgb colorAt(const Surface& s, int x, int y) {
    // Rows are stored from the top while y counts from the bottom, so the row index is flipped: in
    // a surface 200 high, y 60 reads row 139. The stride is in bytes, hence the byte pointer
    // before the cast to pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s.getPixels()) +
                                                        (s.getHeight() - 1 - y) * s.getStrideBytes());
    uint32_t p = row[x];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

using fw::testing::LogCapture;

// Menu items 40 × 20 with a red normal, green selected and blue disabled picture written as real PNG files.
class MenuTest : public ::testing::Test {
protected:
    static constexpr float kW = 200, kH = 200;

    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // directory for its pictures.
        ASSERT_TRUE(m_dir.isValid());
        red = writePicture("normal.png", kRed);
        green = writePicture("selected.png", kGreen);
        blue = writePicture("disabled.png", kBlue);
        holder = Node::create();
        h.scene()->addChild(holder);
        menu = Menu::create();
        holder->addChild(menu);
        EventListenerTouchOneByOne* backstop = EventListenerTouchOneByOne::create();
        // Runs after the menu has had its chance at the touch, so a count of 0 means the menu
        // claimed it. Returning false leaves the touch unclaimed here too.
        backstop->onTouchBegan = [this](Touch*, Event*) {
            ++backstopBegans;
            return false;
        };
        h.director().getEventDispatcher().addEventListenerWithFixedPriority(backstop, 1);
    }

    std::string writePicture(const std::string& name, Rgb c) {
        RefPtr<Image> image = Image::create();
        image->initWithSize(40, 20);
        for (int i = 0; i < 40 * 20; ++i) {
            uint8_t* p = image->getData() + i * 4;
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = 255;
        }
        std::string path = m_dir.file(name);
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(image->saveToPNG(path));
        return path;
    }

    // An item centred at `position` of the menu that counts its taps.
    MenuItemImage* addItem(const Vec2& position, int z = 0) {
        MenuItemImage* item = MenuItemImage::create(red, green, blue, [this](Ref* sender) {
            ++fires;
            senders.push_back(sender);
        });
        EXPECT_NE(item, nullptr);
        item->setPosition(position);
        menu->addChild(item, z);
        return item;
    }

    // Declared first, so it is destroyed last. The node pointers below own nothing: the scene
    // holds the holder and the holder holds the menu.
    Harness h{Size(kW, kH)};
    fw::testing::TemporaryDirectory m_dir{"fw-menu"};
    std::string red, green, blue;
    Node* holder = nullptr;
    Menu* menu = nullptr;
    int fires = 0;
    int backstopBegans = 0;
    std::vector<Ref*> senders;
};

// One input event of a gesture. DisableItem acts on the item directly and ignores `at`.
struct Step {
    enum Kind { Down, Move, Up, Cancel, DisableItem } kind;
    Vec2 at;
};

// The setup runs once the item is in the menu and before the first step. `claimed` tells whether
// the menu took the initial touch, which can be true although nothing fires, as with a release
// elsewhere.
struct GestureCase {
    const char* name;
    std::function<void(Node* holder, Menu* menu, MenuItemImage* item)> setup;
    std::vector<Step> steps;
    int fires;
    bool claimed;
};

} // namespace

TEST_F(MenuTest, GesturesFireOnlyOnReleaseOverAnEnabledShownItem) {
    auto none = [](Node*, Menu*, MenuItemImage*) {};
    // The item is centred at (60, 60) and measures 40 × 20, so it covers x 40..80 and y 50..70.
    // `edge` is its exact lower left corner, which counts as inside; `nearly` is another point
    // inside.
    const Vec2 on(60, 60), edge(40, 50), off(150, 150), nearly(62, 63);
    const std::vector<GestureCase> cases = {
        {"tap", none, {{Step::Down, on}, {Step::Up, on}}, 1, true},
        {"tap on the edge", none, {{Step::Down, edge}, {Step::Up, edge}}, 1, true},
        {"released elsewhere", none, {{Step::Down, on}, {Step::Move, off}, {Step::Up, off}}, 0, true},
        {"leaves and comes back",
         none,
         {{Step::Down, on}, {Step::Move, off}, {Step::Move, nearly}, {Step::Up, nearly}},
         1,
         true},
        {"cancelled", none, {{Step::Down, on}, {Step::Cancel, on}}, 0, true},
        {"begins outside", none, {{Step::Down, off}, {Step::Move, on}, {Step::Up, on}}, 0, false},
        {"disabled item",
         [](Node*, Menu*, MenuItemImage* i) { i->setEnabled(false); },
         {{Step::Down, on}, {Step::Up, on}},
         0,
         false},
        {"invisible item",
         [](Node*, Menu*, MenuItemImage* i) { i->setVisible(false); },
         {{Step::Down, on}, {Step::Up, on}},
         0,
         false},
        {"hidden menu",
         [](Node*, Menu* m, MenuItemImage*) { m->setVisible(false); },
         {{Step::Down, on}, {Step::Up, on}},
         0,
         false},
        {"hidden parent",
         [](Node* p, Menu*, MenuItemImage*) { p->setVisible(false); },
         {{Step::Down, on}, {Step::Up, on}},
         0,
         false},
        {"disabled menu",
         [](Node*, Menu* m, MenuItemImage*) { m->setEnabled(false); },
         {{Step::Down, on}, {Step::Up, on}},
         0,
         false},
        {"item disabled while held",
         none,
         {{Step::Down, on}, {Step::DisableItem, on}, {Step::Up, on}},
         0,
         true},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so whatever an earlier setup hid or disabled is restored
        // and the counters go back to zero before the fresh item is added.
        menu->removeAllChildren();
        holder->setVisible(true);
        menu->setVisible(true);
        menu->setEnabled(true);
        fires = 0;
        backstopBegans = 0;
        senders.clear();
        MenuItemImage* item = addItem({60, 60});
        c.setup(holder, menu, item);
        for (const Step& s : c.steps) {
            switch (s.kind) {
            case Step::Down:
                h.touchDown(s.at);
                break;
            case Step::Move:
                h.touchMove(s.at);
                break;
            case Step::Up:
                h.touchUp(s.at);
                break;
            case Step::Cancel:
                h.touchCancel(s.at);
                break;
            case Step::DisableItem:
                item->setEnabled(false);
                break;
            }
            h.stepFrames(1);
        }
        EXPECT_EQ(fires, c.fires);
        // Each case has a single Down, so the fallback sees either one touch or none.
        EXPECT_EQ(backstopBegans, c.claimed ? 0 : 1);
        // Calling front() on an empty vector is undefined, so the sender is looked at only where a
        // tap is expected.
        if (c.fires) {
            EXPECT_EQ(senders.front(), item);
        }
        // Holds for each ending: release, cancel, or disabling the item in mid-press.
        EXPECT_FALSE(item->isSelected());
    }
}

TEST_F(MenuTest, ShowsTheSelectedPictureOnlyWhileTheFingerIsOnTheItem) {
    MenuItemImage* item = addItem({60, 60});
    // Renders anew on each call and samples the item's centre, whatever point the finger is
    // touching.
    auto shown = [&] { return colorAt(h.render(), 60, 60); };
    EXPECT_EQ(shown(), kRed);
    h.touchDown({55, 65});
    h.stepFrames(1);
    EXPECT_EQ(shown(), kGreen);
    EXPECT_EQ(item->getShownImage(), item->getSelectedImage());
    h.touchMove({150, 150});
    h.stepFrames(1);
    EXPECT_EQ(shown(), kRed);
    h.touchMove({70, 55});
    h.stepFrames(1);
    EXPECT_EQ(shown(), kGreen);
    h.touchUp({70, 55});
    h.stepFrames(1);
    EXPECT_EQ(shown(), kRed);
    EXPECT_EQ(fires, 1);
    // No frame is stepped after this: the next render alone must pick up the disabled picture.
    item->setEnabled(false);
    EXPECT_EQ(shown(), kBlue);
}

TEST_F(MenuTest, OnePictureServesEveryStateAndAMissingOneGivesNull) {
    MenuItemImage* single = MenuItemImage::create(red);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getContentSize(), Size(40, 20));
    EXPECT_EQ(single->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(single->getSelectedImage(), single->getNormalImage());
    EXPECT_EQ(single->getDisabledImage(), single->getNormalImage());
    single->setPosition({60, 60});
    menu->addChild(single);
    h.touchDown({60, 60});
    h.stepFrames(1);
    EXPECT_EQ(colorAt(h.render(), 60, 60), kRed);
    // Normal and selected are the same object here, so hiding the one to show the other would
    // leave the pressed item blank.
    EXPECT_TRUE(single->getNormalImage()->isVisible());
    h.touchUp({60, 60});
    h.stepFrames(1);

    LogCapture log;
    EXPECT_EQ(MenuItemImage::create(m_dir.file("absent.png")), nullptr);
    // A usable normal picture is not enough: a missing selected one fails the whole creation. Each
    // of the two failures logs one line.
    EXPECT_EQ(MenuItemImage::create(red, m_dir.file("absent.png"), ""), nullptr);
    ASSERT_EQ(log.count(), 2u);
    EXPECT_NE(log.lines()[0].find("absent.png"), std::string::npos);
    EXPECT_EQ(MenuItemImage::createWithSprites(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(log.count(), 3u);
}

TEST_F(MenuTest, HitTestsTheItemBoxInWindowSpace) {
    menu->setPosition({100, 20});
    menu->setScale(2.0f);
    addItem({20, 10}); // 40 × 20 around (20, 10): window box x 100..180, y 20..60 at scale 2
    // In menu units this is (35, 17.5), inside 0..40 × 0..20. Ignoring the scale would end the box
    // at x 140, y 40 and miss it. The two later taps land 5 to the left of the box and 5 above it.
    h.tap({170, 55});
    EXPECT_EQ(fires, 1);
    h.tap({95, 30});
    h.tap({150, 65});
    EXPECT_EQ(fires, 1);
}

TEST_F(MenuTest, TheTopmostItemTakesTheTouch) {
    MenuItemImage* below = addItem({60, 60}, 5);
    MenuItemImage* above = addItem({70, 60});
    // The boxes span x 40..80 and 50..90, so x 65 lies in both.
    h.tap({65, 60});
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], below); // higher z draws on top
    // Changing z does not count as a new arrival: the item added first stays beneath its equal.
    below->setLocalZOrder(0);
    h.tap({65, 60});
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_EQ(senders[1], above); // equal z: the later one draws on top
}

TEST_F(MenuTest, ACallbackMayRemoveTheMenuOrTheItem) {
    const std::size_t listenersBefore = h.director().getEventDispatcher().getListenerCount();
    MenuItemImage* item = addItem({60, 60});
    // Captures the fixture, which outlives the menu and the item that are taken away during the
    // call.
    item->setCallback([this](Ref*) {
        ++fires;
        menu->removeFromParent(); // the last reference to the menu and its items
    });
    h.tap({60, 60});
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(h.director().getEventDispatcher().getListenerCount(), listenersBefore - 1);
    h.tap({60, 60});
    EXPECT_EQ(fires, 1);
    // The first tap was claimed; only the second, with the menu gone, got through to the fallback.
    EXPECT_EQ(backstopBegans, 1);

    // addItem() works on this pointer, so it has to name a live menu again.
    menu = Menu::create();
    holder->addChild(menu);
    MenuItemImage* self = addItem({60, 60});
    self->setCallback([this](Ref* sender) {
        ++fires;
        static_cast<Node*>(sender)->removeFromParent();
    });
    h.tap({60, 60});
    EXPECT_EQ(fires, 2);
    EXPECT_EQ(menu->getChildrenCount(), 0u);
}

TEST_F(MenuTest, AMenuTakenOutAndPutBackListensAgain) {
    addItem({60, 60});
    // Keeps the menu alive while it has no parent.
    RefPtr<Menu> keep(menu);
    h.touchDown({60, 60});
    h.stepFrames(1);
    // Taken out in mid-press: the menu must forget the pressed item, so the release that follows
    // fires nothing.
    menu->removeFromParent();
    h.touchUp({60, 60});
    h.stepFrames(1);
    EXPECT_EQ(fires, 0);
    EXPECT_EQ(menu->getPressedItem(), nullptr);
    holder->addChild(menu);
    h.tap({60, 60});
    EXPECT_EQ(fires, 1);
}
