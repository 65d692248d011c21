/*
 * Runs the prince step: onRun loads the layout with its bar, handle and list, repairs the outfit
 * stored in ZelkData, and only then builds the clothing layers from it.
 */
#include "wardrobe/PrinceView.h"

#include "frame/ZelkData.h"
#include "rewards/TrophyManager.h"
#include "sdk/ZelkSDKManager.h"
#include "wardrobe/PrinceListView.h"
#include "wardrobe/PrinceTool1View.h"
#include "wardrobe/PrinceToolView.h"

namespace {

// The trophy the prince step awards.
constexpr int kPrinceTrophy = 5;
constexpr float kEyesOpenSeconds = 1.5f;

} // namespace

PrinceView* PrinceView::create() {
    return fw::makeAutoreleased<PrinceView>();
}

void PrinceView::onRun() {
    onLoadStep<PrinceToolView, PrinceTool1View, PrinceListView>("prince.csb", ALIGN_CENTER, "prince_bg.csb");

    // He is never without hair, a top and trousers, whatever the state holds; the pair rule adds the boots.
    ZelkData* data = ZelkData::getInstance();
    if (data->getManTouFa() < 1) data->setManTouFa(1);
    if (data->getManShangYi() < 1) data->setManShangYi(1);
    // Either kind of trousers will do. With XiaYi 0 and JinXiaYi 3 nothing changes; with both at
    // 0, XiaYi becomes 1 and dressMan raises XieZi to at least 1.
    if (data->getManXiaYi() < 1 && data->getManJinXiaYi() < 1) data->setManXiaYi(1);
    dressMan();

    TrophyManager::getInstance()->onAwardTrophy(kPrinceTrophy);
    onEye();

    setManTextures();

    if (!data->getIsPrinceAdShown()) {
        // Set before the call, so that a later visit finds the flag and skips the interstitial.
        data->setIsPrinceAdShown(true);
        ZelkSDKManager::showInterstial();
    }
}

void PrinceView::onEye() {
    startManBlink(kEyesOpenSeconds);
}

PrinceListView* PrinceView::getListView() const {
    return static_cast<PrinceListView*>(WardrobeStepView::getListView());
}

PrinceToolView* PrinceView::getToolView() const {
    return static_cast<PrinceToolView*>(WardrobeStepView::getToolView());
}

PrinceTool1View* PrinceView::getTool1View() const {
    return static_cast<PrinceTool1View*>(WardrobeStepView::getTool1View());
}
