/*
 * Fills two lookup tables with the view classes of this folder: the screen manager's, keyed by
 * scene id, and the view factory's, keyed by FrameView.
 */
#include "scenes/ScenesRegistration.h"

#include "frame/ZelkScreenManager.h"
#include "frame/ZelkViewFactory.h"
#include "scenes/CollectionView.h"
#include "scenes/HomeView.h"
#include "scenes/LoadingView.h"
#include "scenes/LogoView.h"
#include "scenes/MapView.h"
#include "scenes/PrinceSelectView.h"
#include "scenes/PrintScreenView.h"
#include "scenes/SelectGirlView.h"
#include "scenes/ShowView.h"
#include "scenes/TrophyView.h"

void ScenesRegistration::registerViews() {
    ZelkScreenManager* screens = ZelkScreenManager::getInstance();
    // Seven scene ids, each bound to one view class. A further scene view needs its header above,
    // an id of its own and a line here.
    screens->setSceneView(SCENE_LOGO, ZelkScreenManager::SceneView::of<LogoView>());
    screens->setSceneView(SCENE_HOME, ZelkScreenManager::SceneView::of<HomeView>());
    screens->setSceneView(SCENE_SELECT_GIRL, ZelkScreenManager::SceneView::of<SelectGirlView>());
    screens->setSceneView(SCENE_MAP, ZelkScreenManager::SceneView::of<MapView>());
    screens->setSceneView(SCENE_PRINCE_SELECT, ZelkScreenManager::SceneView::of<PrinceSelectView>());
    screens->setSceneView(SCENE_TROPHY, ZelkScreenManager::SceneView::of<TrophyView>());
    screens->setSceneView(SCENE_SHOW, ZelkScreenManager::SceneView::of<ShowView>());
    // These three are not scenes of their own, so they go to the factory under a FrameView key
    // instead of a scene id.
    ZelkViewFactory::set(FrameView::Loading, ZelkViewFactory::of<LoadingView>());
    ZelkViewFactory::set(FrameView::Collection, ZelkViewFactory::of<CollectionView>());
    ZelkViewFactory::set(FrameView::PrintScreen, ZelkViewFactory::of<PrintScreenView>());
}
