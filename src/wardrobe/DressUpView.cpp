#include "wardrobe/DressUpView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkLocalManager.h"
#include "frame/ZelkReaderManager.h"
#include "rewards/TrophyManager.h"
#include "sdk/ZelkSDKManager.h"
#include "wardrobe/DressUpListView.h"
#include "wardrobe/DressUpTool1View.h"
#include "wardrobe/DressUpToolView.h"
#include "wardrobe/WardrobeBars.h"

namespace {

// The trophy the dress-up step awards.
constexpr int kDressUpTrophy = 4;

} // namespace

DressUpView* DressUpView::create() {
    return fw::makeAutoreleased<DressUpView>();
}

void DressUpView::onRun() {
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    if (fw::Node* foreground = reader->getNodeFromStudio("dressup.csb", ALIGN_CENTER_BOTTOM, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight)) {
        setUINode(foreground);
        addChild(foreground);
    }
    if (fw::Node* background = reader->getNodeFromStudio("dressup_bg.csb", ALIGN_CENTER, SCALE_BIG,
                                                         kDesignWidth, kDesignHeight)) {
        setUIBgNode(background);
        if (ZelkBgLayer* layer = ZelkBgLayer::getInstance()) layer->addChild(background);
    }

    if ((m_toolView = DressUpToolView::create())) addChild(m_toolView);
    if ((m_tool1View = DressUpTool1View::create())) addChild(m_tool1View);
    if ((m_listView = DressUpListView::create())) {
        addChild(m_listView);
        m_listView->setVisible(false);
    }
    const float y = WardrobeBars::getClosedY(getUINode());
    if (m_toolView) m_toolView->setPosition(0.0f, y);
    if (m_tool1View) {
        m_tool1View->setPosition(0.0f, y);
        m_tool1View->onOpen();
    }

    setGirlTextures();
    onAddSaveFace();

    // She is never without hair, a dress and shoes, whatever an older saved state holds.
    ZelkData* data = ZelkData::getInstance();
    if (data->getTouFa() < 1) data->setTouFa(1);
    if (data->getLianYiQun() < 1) data->setLianYiQun(1);
    if (data->getXieZi() < 1) data->setXieZi(1);
    const fw::Vec2 none;
    addXieZi(false, nullptr, none);
    addTouShi(false, nullptr, none);
    addErHuan(false, nullptr, none);
    addXiangLian(false, nullptr, none);
    addLianYiQun(false, nullptr, none);
    addTouFa(false, nullptr, none);
    addShouChi(false, nullptr, none);
    addWaZi(false, nullptr, none);

    TrophyManager* trophies = TrophyManager::getInstance();
    if (trophies->getOpenTrophy() < kDressUpTrophy) {
        trophies->setIsNewTrophy(true);
        trophies->setOpenTrophy(kDressUpTrophy);
        ZelkLocalManager::getInstance()->onWriteLocal();
    }
    if (!data->getIsDressUpAdShown()) {
        data->setIsDressUpAdShown(true);
        ZelkSDKManager::showInterstial();
    }
}

void DressUpView::onAddList(DRESS_UP_LIST category) {
    if (m_listView) m_listView->onAddList(category);
}
