/*
 * Dresses a layout node as an animated button and opens an AppView on the running scene when it is
 * tapped. onRun loads the layout and then calls addAction, which finds the button through the UI
 * node, so the UI node has to be set first. The animations are endless actions on the button and
 * its sparkles, while the picture number is shared by all buttons.
 */
#include "services/MoreGamesView.h"

#include "frame/ZelkReaderManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "services/AppView.h"

namespace {
// Lives outside the views, so a new button carries on with the count. With two buttons running,
// both advance it: one may show 2 and the other 3.
int s_iconNum = 1;
} // namespace

MoreGamesView* MoreGamesView::create() {
    return fw::makeAutoreleased<MoreGamesView>();
}

std::string MoreGamesView::getIconFile(int n) {
    return "moregames/" + std::to_string(n) + ".png";
}

int MoreGamesView::getIconNum() {
    return s_iconNum;
}

void MoreGamesView::onRun() {
    if (fw::Node* root = ZelkReaderManager::getInstance()->getNodeFromStudio680_1024(
            "moregames/moregames.csb", ALIGN_RIGHT_BOTTOM, SCALE_SMALL)) {
        setUINode(root);
        addChild(root);
    }
    addAction();
}

fw::Node* MoreGamesView::getButton() const {
    return getUINode() ? getUINode()->getChildByName("moregames") : nullptr;
}

void MoreGamesView::addAction() {
    auto* button = dynamic_cast<fw::Sprite*>(getButton());
    // Without a "moregames" node, or if it is not a sprite, the view gets no icon, cycling or
    // sparkles.
    if (!button) return;
    button->setTexture("moregames/mainbtn_more_zh.png");
    const fw::Size size = button->getContentSize();
    // Starts with picture 1 whatever the shared counter says; if that is at 4, the first change
    // goes from 1 to 5.
    if (fw::Sprite* icon = fw::Sprite::create(getIconFile(1))) {
        icon->setName("icon");
        // The cycling action finds the icon again by this tag.
        icon->setTag(0);
        icon->setPosition(size.width * 0.5f, size.height * 0.5f);
        icon->setScale(1.2f);
        // The negative order draws the icon behind the button's own frame picture.
        button->addChild(icon, -1);
    }
    button->runAction(fw::RepeatForever::create(
        fw::Sequence::create(fw::DelayTime::create(kIconSeconds), fw::CallFunc::create([button] {
                                 // Counts 6, 7, 1: after kIconCount it wraps to 1, as the pictures
                                 // have no number 0.
                                 s_iconNum = s_iconNum >= kIconCount ? 1 : s_iconNum + 1;
                                 if (auto* icon = dynamic_cast<fw::Sprite*>(button->getChildByTag(0)))
                                     icon->setTexture(getIconFile(s_iconNum));
                             }))));
    if (fw::ParticleSystem* sparkles = fw::ParticleSystem::create("moregames/anniu_gen.plist")) {
        button->addChild(sparkles);
        sparkles->setPosition(0.0f, 0.0f);
        // Four moves of 1 s each follow the frame's corners and end at the starting point, so the
        // repeat shows no jump.
        sparkles->runAction(fw::RepeatForever::create(
            fw::Sequence::create(fw::MoveTo::create(1.0f, fw::Vec2(size.width, 0.0f)),
                                 fw::MoveTo::create(1.0f, fw::Vec2(size.width, size.height)),
                                 fw::MoveTo::create(1.0f, fw::Vec2(0.0f, size.height)),
                                 fw::MoveTo::create(1.0f, fw::Vec2(0.0f, 0.0f)))));
    }
}

bool MoreGamesView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    setClickNode(nullptr);
    fw::Node* button = getButton();
    if (!touch || !getIsClickNode(button, touch->getLocation())) return false;
    setClickNode(button);
    return true;
}

void MoreGamesView::onTouchEnded(fw::Touch*, fw::Event*) {
    if (!getClickNode()) return;
    if (fw::Scene* scene = fw::Director::getInstance().getRunningScene())
        if (AppView* page = AppView::create()) scene->addChild(page);
}
