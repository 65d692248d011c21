/*
 * Enters MaskView and SpaView in the screen manager's table, each under the scene id it is shown
 * for.
 */
#include "care/CareRegistration.h"

#include "care/MaskView.h"
#include "care/SpaView.h"
#include "frame/ZelkScreenManager.h"

void CareRegistration::registerViews() {
    ZelkScreenManager* screens = ZelkScreenManager::getInstance();
    screens->setSceneView(SCENE_MASK, ZelkScreenManager::SceneView::of<MaskView>());
    screens->setSceneView(SCENE_SPA, ZelkScreenManager::SceneView::of<SpaView>());
}
