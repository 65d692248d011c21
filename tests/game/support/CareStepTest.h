#pragma once

#include "support/CareSteps.h"
#include "support/GameHarness.h"

#include "frame/CURRENTSCENE.h"
#include "frame/ZelkData.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "fw/director/Director.h"
#include "fw/image/TextureCache.h"
#include "rewards/CollectionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A care step (`View`, scene `Scene`) on the built pack with girl `Girl`, every card found so that a release
// never puts a card award over the scene: the view and its tool bar as the scene opens, and its nodes.
template <class View, CURRENTSCENE Scene, int Girl> class CareStepTest : public ::testing::Test {
protected:
    using Bar = std::remove_pointer_t<decltype(std::declval<const View&>().getToolView())>;

    void SetUp() override {
        game.stepSeconds(3.0);
        for (COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
            card.found = true;
        ZelkData::getInstance()->setGirlNum(Girl);
        ZelkScreenManager::getInstance()->changeScene(Scene, false);
        game.stepSeconds(1.1);
        view = childOf<View>(ZelkMainLayer::getInstance());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->getUINode(), nullptr) << "the scene layout is in the pack";
        bar = view->getToolView();
        ASSERT_NE(bar, nullptr);
    }

    fw::Node* node(const std::string& name) const { return view->getSceneNode(name); }

    static fw::Texture* texture(const std::string& file) {
        return fw::Director::getInstance().getTextureCache().addImage(file);
    }
    // The first child of `parent` that is a `T`.
    template <class T> static T* childOf(fw::Node* parent) {
        for (fw::Node* child : parent ? parent->getChildren() : std::vector<fw::Node*>())
            if (T* typed = dynamic_cast<T*>(child)) return typed;
        return nullptr;
    }

    GameHarness game{fw::Size(1080, 1920)};
    CareSteps steps{game};
    View* view = nullptr;
    Bar* bar = nullptr;
};
