#include "wardrobe/WardrobeRegistration.h"

#include "frame/ZelkScreenManager.h"
#include "wardrobe/DressUpView.h"
#include "wardrobe/MakeUpView.h"
#include "wardrobe/PrinceView.h"

void WardrobeRegistration::registerViews() {
    ZelkScreenManager* screens = ZelkScreenManager::getInstance();
    // During the loading into the step the main layer still holds the old view, or none: only a make-up
    // view is saved.
    screens->setSceneView(SCENE_MAKE_UP, ZelkScreenManager::SceneView::of<MakeUpView>([](fw::Node* view) {
                              if (auto* makeUp = dynamic_cast<MakeUpView*>(view)) makeUp->onSaveFace();
                          }));
    screens->setSceneView(SCENE_DRESS_UP, ZelkScreenManager::SceneView::of<DressUpView>());
    screens->setSceneView(SCENE_PRINCE, ZelkScreenManager::SceneView::of<PrinceView>());
}
