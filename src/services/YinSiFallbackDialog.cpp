/*
 * Checks whether a loaded consent layout can be agreed to and builds a plain dialog when it
 * cannot. YinSiView calls isUsable first and create on false, then treats either root alike, so
 * the node names here must match the ones it looks up. The dialog is drawn from tinted rectangles
 * and labels, without picture files.
 */
#include "services/YinSiFallbackDialog.h"

#include "frame/ZelkScreenManager.h"
#include "fw/base/Log.h"
#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"
#include "fw/scene/Sprite.h"
#include "fw/text/Label.h"

#include <string>

namespace {

// The pop-up canvas and the dialog on it, as the layout has them.
constexpr float kCanvasWidth = 680.0f;
constexpr float kCanvasHeight = 1024.0f;
constexpr float kDialogWidth = 600.0f;
constexpr float kDialogHeight = 720.0f;
// Width of the pink rim: the white panel is smaller by this much on each side, 584 by 704 in the
// dialog of 600 by 720.
constexpr float kBorder = 8.0f;

constexpr fw::Color3B kPink(240, 120, 170);
constexpr fw::Color3B kInk(60, 50, 70);
constexpr fw::Color3B kBlue(40, 110, 220);
constexpr fw::Color3B kGreen(40, 125, 55);
constexpr fw::Color3B kGrey(95, 90, 105);

// A solid rectangle: a white picture of a few pixels, stretched and tinted.
fw::Sprite* createRectangle(const fw::Size& size, const fw::Color3B& colour) {
    constexpr int kSide = 4;
    fw::RefPtr<fw::Image> white = fw::Image::create();
    if (!white || !white->initWithSize(kSide, kSide)) return nullptr;
    // Every byte at full value makes the picture white, so the tint set below shows as the colour
    // itself.
    for (std::size_t i = 0; i < white->getDataLen(); ++i)
        white->getData()[i] = 255;
    fw::Sprite* rectangle = fw::Sprite::createWithImage(*white);
    if (!rectangle) return nullptr;
    // The scale is the wanted size over the picture's side: 230 by 80 gives 57.5 and 20.
    rectangle->setScale(size.width / kSide, size.height / kSide);
    rectangle->setColor(colour);
    return rectangle;
}

fw::Label* addLabel(fw::Node* parent, const std::string& text, float fontSize, const fw::Color3B& colour,
                    const fw::Vec2& position) {
    fw::Label* label = fw::Label::create(text, fontSize, fw::TextAlign::Center);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setPosition(position);
    // Order 1 keeps the text above the rectangles, which are added at 0 or below.
    parent->addChild(label, 1);
    return label;
}

// A button is a plain node of the button's size, so that its whole rectangle is hit, over its face.
void addButton(fw::Node* dialog, const std::string& name, const std::string& text, const fw::Color3B& face,
               const fw::Vec2& position) {
    const fw::Size size(230.0f, 80.0f);
    fw::Node* button = fw::Node::create();
    if (!button) return;
    button->setName(name);
    // A plain node has no size of its own; without this one there would be no area to hit.
    button->setContentSize(size);
    // With the anchor in the middle, the position given by the caller is the button's centre.
    button->setAnchorPoint(fw::Vec2(0.5f, 0.5f));
    button->setPosition(position);
    const fw::Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    // If the face cannot be made, the button still has its name, size and text and can be tapped.
    if (fw::Sprite* background = createRectangle(size, face)) {
        background->setPosition(centre);
        button->addChild(background, 0);
    }
    addLabel(button, text, 36.0f, fw::Color3B::white(), centre);
    dialog->addChild(button);
}

} // namespace

bool YinSiFallbackDialog::isUsable(const fw::Node* root) {
    // Looks for the names among direct children, and a null root passes through both lines as
    // null, ending in false.
    const fw::Node* dialog = root ? root->getChildByName("di") : nullptr;
    const fw::Node* agree = dialog ? dialog->getChildByName("agree") : nullptr;
    // `agree` is set only when `dialog` is, so testing it first covers both pointers.
    if (!agree || !dialog->isVisible() || !agree->isVisible() || agree->getOpacity() == 0) return false;
    const fw::Size size = agree->getContentSize();
    return size.width > 0.0f && size.height > 0.0f;
}

fw::Node* YinSiFallbackDialog::create() {
    fw::log("consent", "yinsizhengce_res/yinsi_view_shu.csb has no dialog with an agree button to tap; "
                       "showing the plain consent dialog");
    fw::Node* root = fw::Node::create();
    fw::Node* dialog = fw::Node::create();
    // The caller has to expect null here.
    if (!root || !dialog) return nullptr;
    root->setContentSize(fw::Size(kCanvasWidth, kCanvasHeight));
    root->setScale(ZelkScreenManager::getInstance()->getScreenSmallScale680_1024());
    root->setName("yinsi_view_shu");

    dialog->setName("di");
    dialog->setContentSize(fw::Size(kDialogWidth, kDialogHeight));
    dialog->setAnchorPoint(fw::Vec2(0.5f, 0.5f));
    // The dialog gets no position here: YinSiView centres "di" in the window, whichever root it
    // came from.
    root->addChild(dialog);
    const fw::Vec2 centre(kDialogWidth / 2.0f, kDialogHeight / 2.0f);
    if (fw::Sprite* rim = createRectangle(fw::Size(kDialogWidth, kDialogHeight), kPink)) {
        rim->setPosition(centre);
        // Rim at -2, panel at -1, buttons at the default order and labels at 1 give the stacking
        // from back to front.
        dialog->addChild(rim, -2);
    }
    if (fw::Sprite* panel = createRectangle(
            fw::Size(kDialogWidth - 2.0f * kBorder, kDialogHeight - 2.0f * kBorder), fw::Color3B::white())) {
        panel->setPosition(centre);
        dialog->addChild(panel, -1);
    }
    addLabel(dialog, "Privacy", 54.0f, kPink, fw::Vec2(centre.x, 640.0f));
    if (fw::Label* text = addLabel(dialog,
                                   "Before you play, please read our Privacy Policy. It tells you what we "
                                   "collect and how we keep it safe.\n\nTap Agree to start playing.",
                                   30.0f, kInk, fw::Vec2(centre.x, 420.0f)))
        text->setWidth(kDialogWidth - 80.0f);
    if (fw::Label* link =
            addLabel(dialog, "Read the Privacy Policy", 28.0f, kBlue, fw::Vec2(centre.x, 200.0f)))
        link->setName("yinsi_lianjie");
    // With buttons 230 wide, the centres 160 and 440 give the spans 45 to 275 and 325 to 555:
    // margins of 45 and a gap of 50.
    addButton(dialog, "disagree", "Disagree", kGrey, fw::Vec2(160.0f, 90.0f));
    addButton(dialog, "agree", "Agree", kGreen, fw::Vec2(440.0f, 90.0f));
    return root;
}
