/*
 * Builds the make-up scene and keeps the girl's eyes and hair in step with ZelkData. onRun loads
 * background and foreground, adds the tool bar and the hidden list, puts in the chosen girl's
 * pictures and then handles the trophy and the ad. Requests for a list pass through onAddList to
 * the list view. addYanJing and addTouFa empty their layers and refill them from the stored
 * numbers, so they can be called after each change.
 */
#include "wardrobe/MakeUpView.h"

#include "frame/DesignCanvas.h"
#include "frame/GirlHair.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkLocalManager.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/scene/Sprite.h"
#include "rewards/TrophyManager.h"
#include "sdk/ZelkSDKManager.h"
#include "wardrobe/MakeUpListView.h"
#include "wardrobe/MakeUpToolView.h"

#include <string>

namespace {

// The trophy the make-up step awards.
constexpr int kMakeUpTrophy = 3;

// A missing root, a missing child or a child that is no sprite leaves the picture unchanged.
void setTexture(fw::Node* ui, const std::string& name, const std::string& file) {
    if (auto* sprite = dynamic_cast<fw::Sprite*>(ui ? ui->getChildByName(name) : nullptr))
        sprite->setTexture(file);
}

// Returns null when the container or the picture is missing, so callers must check before using
// the sprite.
fw::Sprite* addCentred(fw::Node* container, const std::string& file) {
    fw::Sprite* sprite = container ? fw::Sprite::create(file) : nullptr;
    if (!sprite) return nullptr;
    const fw::Size size = container->getContentSize();
    sprite->setPosition(size.width / 2.0f, size.height / 2.0f);
    container->addChild(sprite);
    return sprite;
}

void playArrival(fw::Node* node) {
    if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance()) effects->addParticle("sanhua.plist", node);
    ZelkSoundManager::getInstance()->onPlayEffect("lingling.mp3");
}

} // namespace

MakeUpView* MakeUpView::create() {
    return fw::makeAutoreleased<MakeUpView>();
}

void MakeUpView::onRun() {
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    if (fw::Node* background = reader->getNodeFromStudio("makeup_bg.csb", ALIGN_CENTER, SCALE_BIG,
                                                         kDesignWidth, kDesignHeight)) {
        setUIBgNode(background);
        // The background hangs on the shared background layer and not on this view, which is why
        // it is also remembered through setUIBgNode.
        if (ZelkBgLayer* layer = ZelkBgLayer::getInstance()) layer->addChild(background);
    }
    if (fw::Node* foreground = reader->getNodeFromStudio("makeup.csb", ALIGN_CENTER_BOTTOM, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight)) {
        setUINode(foreground);
        addChild(foreground);
    }
    // Needs the foreground set above, because the eyes are looked up in it; no arrival effect is
    // wanted while the scene is being built.
    addYanJing(false);

    if ((m_toolView = MakeUpToolView::create())) addChild(m_toolView);
    if ((m_listView = MakeUpListView::create())) {
        addChild(m_listView);
        // The list stays hidden until a category is asked for.
        m_listView->setVisible(false);
    }

    const std::string girl = std::to_string(ZelkData::getInstance()->getGirlNum());
    setTexture(getUINode(), "shenti", "3/3/st" + girl + ".png");
    setTexture(getUINode(), "yifu", "1/shenti" + girl + ".png");
    setTexture(getUINode(), "face", "3/3/tou" + girl + ".png");

    TrophyManager* trophies = TrophyManager::getInstance();
    // The stored value is the highest trophy reached. With 2 it rises to 3 and is saved; with 3 or
    // more nothing is written, so a repeated visit neither lowers it nor marks the trophy as new
    // again.
    if (trophies->getOpenTrophy() < kMakeUpTrophy) {
        trophies->setIsNewTrophy(true);
        trophies->setOpenTrophy(kMakeUpTrophy);
        ZelkLocalManager::getInstance()->onWriteLocal();
    }
    ZelkData* data = ZelkData::getInstance();
    // Setting the flag first keeps the ad from being requested again on a later visit while the
    // flag holds.
    if (!data->getIsMakeUpAdShown()) {
        data->setIsMakeUpAdShown(true);
        ZelkSDKManager::showInterstial();
    }
}

void MakeUpView::onAddList(MAKE_UP_LIST category) {
    if (m_listView) m_listView->onAddList(category);
}

void MakeUpView::addYanJing(bool withEffect) {
    fw::Node* face = getUINode() ? getUINode()->getChildByName("face") : nullptr;
    fw::Node* eyes = face ? face->getChildByName("yanjing") : nullptr;
    if (!eyes) return;
    // The layer is emptied before the number is tested, so a value below 1 leaves the eyes without
    // an added picture.
    eyes->removeAllChildren();
    const int n = ZelkData::getInstance()->getYanJing();
    if (n < 1) return;
    addCentred(eyes, "3/3/tongkong" + std::to_string(n) + ".png");
    if (withEffect) playArrival(eyes);
}

void MakeUpView::removeTouFa() {
    fw::Node* ui = getUINode();
    if (!ui) return;
    for (const char* name : {"toufa", "toufahou"})
        if (fw::Node* layer = ui->getChildByName(name)) layer->removeAllChildren();
}

void MakeUpView::addTouFa(bool withEffect) {
    // Clearing comes first, so a hair number below 1 leaves her with no hair layers filled and
    // repeated calls do not stack sprites.
    removeTouFa();
    fw::Node* ui = getUINode();
    const int n = ZelkData::getInstance()->getTouFa();
    if (!ui || n < 1) return;
    fw::Node* front = ui->getChildByName("toufa");
    // Her own hairstyle in her own colour, as the girl selection shows her.
    const fw::Color3B tint = GirlHair::getStyleTint(ZelkData::getInstance()->getGirlNum(), n);
    // Hair consists of a front and a back picture with the same number, and both get the same tint
    // so that they match. Number 2 loads "3/3/toufa_qiqn2.png" and "3/3/toufa_hou2.png"; if one is
    // missing, the other is still coloured.
    for (fw::Sprite* hair :
         {addCentred(front, "3/3/toufa_qiqn" + std::to_string(n) + ".png"),
          addCentred(ui->getChildByName("toufahou"), "3/3/toufa_hou" + std::to_string(n) + ".png")})
        if (hair) hair->setColor(tint);
    if (withEffect && front) playArrival(front);
}
