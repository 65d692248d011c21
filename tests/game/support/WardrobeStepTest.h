#pragma once

#include "support/GameHarness.h"

#include "frame/CURRENTSCENE.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "rewards/CollectionManager.h"
#include "rewards/TrophyManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A dress-up or prince step (`View`, scene `Scene`) on the built pack, its trophy `Trophy` taken as won so
// that no award pop-up comes over the list, every card found so that no card award does: entering and
// leaving the scene, its bar buttons, handle and list icons.
template <class View, CURRENTSCENE Scene, int Trophy> class WardrobeStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.stepSeconds(3.0);
        for (COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
            card.found = true;
        TrophyManager::getInstance()->setOpenTrophy(Trophy);
    }

    void enter(double seconds = 1.2) {
        ZelkScreenManager::getInstance()->changeScene(Scene, false);
        game.stepSeconds(seconds);
        view = dynamic_cast<View*>(ZelkMainLayer::getInstance()->getUINode());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->getToolView(), nullptr);
        ASSERT_NE(view->getTool1View(), nullptr);
        ASSERT_NE(view->getListView(), nullptr);
    }

    void leave() {
        TrophyManager::getInstance()->setIsNewTrophy(false);
        ZelkScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        game.stepFrames(1);
        view = nullptr;
    }

    auto* list() const { return view->getListView(); }
    fw::Node* button(const std::string& name) const {
        return view->getToolView()
            ->getUINode()
            ->getChildByName("tool")
            ->getChildByName("tool1")
            ->getChildByName(name);
    }
    fw::Node* handle(const std::string& name) const {
        return view->getTool1View()->getUINode()->getChildByName(name);
    }

    template <class Category> void openList(Category category) {
        view->onAddList(category);
        game.stepSeconds(0.6);
    }
    fw::Vec2 iconCentre(std::size_t index) {
        return game.scrollIntoView(*list()->getTableView(), *list()->getIcons().at(index));
    }
    void tapIcon(std::size_t index) { game.tap(iconCentre(index)); }
    // The pictures on the effects layer showing `file` other than the dragged copy.
    std::vector<fw::Node*> flying(const std::string& file) const {
        std::vector<fw::Node*> found;
        for (fw::Node* child : ZelkEffectLayer::getInstance()->getChildren())
            if (child->getName() != "drop_view" && GameHarness::getTextureName(child) == file)
                found.push_back(child);
        return found;
    }

    GameHarness game{fw::Size(768, 1024)};
    View* view = nullptr;
};
