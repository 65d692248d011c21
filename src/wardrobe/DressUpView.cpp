/*
 * Builds the dress-up step and dresses the girl in what ZelkData holds. onRun loads the scene with
 * its bar, handle and list, repairs missing basic clothes, adds the eight categories and then
 * deals with the trophy and the ad. The typed getters rely on the classes named in that load.
 */
#include "wardrobe/DressUpView.h"

#include "frame/ZelkData.h"
#include "rewards/TrophyManager.h"
#include "sdk/ZelkSDKManager.h"
#include "wardrobe/DressUpListView.h"
#include "wardrobe/DressUpTool1View.h"
#include "wardrobe/DressUpToolView.h"

namespace {

// The trophy the dress-up step awards.
constexpr int kDressUpTrophy = 4;

} // namespace

DressUpView* DressUpView::create() {
    return fw::makeAutoreleased<DressUpView>();
}

void DressUpView::onRun() {
    onLoadStep<DressUpToolView, DressUpTool1View, DressUpListView>("dressup.csb", ALIGN_CENTER_BOTTOM,
                                                                   "dressup_bg.csb");
    setGirlTextures();
    onAddSaveFace();

    // She is never without hair, a dress and shoes, whatever an older saved state holds.
    ZelkData* data = ZelkData::getInstance();
    // The repair comes before the add calls below, so they run with valid numbers: 0 becomes 1,
    // while 4 stays 4.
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

    TrophyManager::getInstance()->onAwardTrophy(kDressUpTrophy);
    // The flag is set before the ad is requested, so later visits skip it while the flag stays
    // set.
    if (!data->getIsDressUpAdShown()) {
        data->setIsDressUpAdShown(true);
        ZelkSDKManager::showInterstial();
    }
}

// The cast is unchecked: it holds because onRun names DressUpListView in onLoadStep, and both must
// change together.
DressUpListView* DressUpView::getListView() const {
    return static_cast<DressUpListView*>(WardrobeStepView::getListView());
}

DressUpToolView* DressUpView::getToolView() const {
    return static_cast<DressUpToolView*>(WardrobeStepView::getToolView());
}

DressUpTool1View* DressUpView::getTool1View() const {
    return static_cast<DressUpTool1View*>(WardrobeStepView::getTool1View());
}
