#include "wardrobe/PrinceView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkLocalManager.h"
#include "frame/ZelkReaderManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/scene/Sprite.h"
#include "rewards/TrophyManager.h"
#include "sdk/ZelkSDKManager.h"
#include "wardrobe/PrinceListView.h"
#include "wardrobe/PrinceTool1View.h"
#include "wardrobe/PrinceToolView.h"
#include "wardrobe/WardrobeBars.h"

namespace {

// The trophy the prince step awards.
constexpr int kPrinceTrophy = 5;
constexpr float kEyesOpenSeconds = 1.5f;

} // namespace

PrinceView* PrinceView::create() {
    return fw::makeAutoreleased<PrinceView>();
}

void PrinceView::onRun() {
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    if (fw::Node* foreground =
            reader->getNodeFromStudio("prince.csb", ALIGN_CENTER, SCALE_SMALL, kDesignWidth, kDesignHeight)) {
        setUINode(foreground);
        addChild(foreground);
    }
    if (fw::Node* background = reader->getNodeFromStudio("prince_bg.csb", ALIGN_CENTER, SCALE_BIG,
                                                         kDesignWidth, kDesignHeight)) {
        setUIBgNode(background);
        if (ZelkBgLayer* layer = ZelkBgLayer::getInstance()) layer->addChild(background);
    }

    if ((m_toolView = PrinceToolView::create())) addChild(m_toolView);
    if ((m_tool1View = PrinceTool1View::create())) addChild(m_tool1View);
    if ((m_listView = PrinceListView::create())) {
        addChild(m_listView);
        m_listView->setVisible(false);
    }
    const float y = WardrobeBars::getClosedY(getUINode());
    if (m_toolView) m_toolView->setPosition(0.0f, y);
    if (m_tool1View) {
        m_tool1View->setPosition(0.0f, y);
        m_tool1View->onOpen();
    }

    // He is never without hair, a top and trousers, whatever the state holds; the pair rule adds the boots.
    ZelkData* data = ZelkData::getInstance();
    if (data->getManTouFa() < 1) data->setManTouFa(1);
    if (data->getManShangYi() < 1) data->setManShangYi(1);
    if (data->getManXiaYi() < 1 && data->getManJinXiaYi() < 1) data->setManXiaYi(1);
    dressMan();

    TrophyManager* trophies = TrophyManager::getInstance();
    if (trophies->getOpenTrophy() < kPrinceTrophy) {
        trophies->setIsNewTrophy(true);
        trophies->setOpenTrophy(kPrinceTrophy);
        ZelkLocalManager::getInstance()->onWriteLocal();
    }
    onEye();

    setManTextures();

    if (!data->getIsPrinceAdShown()) {
        data->setIsPrinceAdShown(true);
        ZelkSDKManager::showInterstial();
    }
}

void PrinceView::onAddList(PRINCE_LIST category) {
    if (m_listView) m_listView->onAddList(category);
}

void PrinceView::onEye() {
    startManBlink(kEyesOpenSeconds);
}
