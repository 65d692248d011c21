/*
 * Plays the trophy award as a timed sequence that needs no input. onRun loads the layout, hides
 * the rays and all trophies, and starts the countdown to the trophy room; onJiangBei then reveals
 * the one trophy whose number equals the count of won ones.
 */
#include "rewards/TrophyOpenView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/EaseActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/base/RefPtr.h"
#include "fw/particles/ParticleSystem.h"
#include "rewards/TrophyManager.h"

#include <string>

TrophyOpenView* TrophyOpenView::create() {
    return fw::makeAutoreleased<TrophyOpenView>();
}

void TrophyOpenView::onRun() {
    addGrayLayer();
    m_UINode = ZelkReaderManager::getInstance()->getNodeFromStudio("trophy_open.csb", ALIGN_CENTER,
                                                                   SCALE_SMALL, kDesignWidth, kDesignHeight);
    if (m_UINode) addChild(m_UINode);
    // From here on getIsOpenTrophy() returns false, so the same award is not shown twice.
    TrophyManager::getInstance()->setIsNewTrophy(false);

    if (m_UINode) {
        if (fw::Node* guang = m_UINode->getChildByName("guang")) {
            guang->setVisible(false);
            // RotateTo aims at absolute angles: 0 to 180 to 360 takes 2 s, then the callback puts
            // the angle back to 0 so that each round starts alike. The rays turn unseen until
            // onJiangBei shows them.
            guang->runAction(fw::RepeatForever::create(
                fw::Sequence::create(fw::RotateTo::create(1.0f, 180.0f), fw::RotateTo::create(1.0f, 360.0f),
                                     fw::CallFunc::create([guang] { guang->setRotation(0.0f); }))));
        }
        // Has to run before onJiangBei, which makes a single trophy visible again.
        for (int n = 1; n <= TrophyManager::kTrophyCount; ++n)
            if (fw::Node* trophy = m_UINode->getChildByName("jiangbei_" + std::to_string(n)))
                trophy->setVisible(false);
    }

    runAction(fw::Sequence::create(fw::DelayTime::create(4.0f), fw::CallFunc::create([this] {
                                       // The change clears the effect layer, this view included.
                                       fw::RefPtr<TrophyOpenView> keep(this);
                                       // The extra reference keeps this object alive for the
                                       // removeFromParent() that follows.
                                       ZelkScreenManager::getInstance()->changeScene(SCENE_TROPHY, true);
                                       removeFromParent();
                                   })));
    ZelkSoundManager::getInstance()->onPlayEffect("hecai.mp3");
    onJiangBei();
}

bool TrophyOpenView::onTouchBegan(fw::Touch*, fw::Event*) {
    return true;
}

void TrophyOpenView::onJiangBei() {
    if (!m_UINode) return;
    const int newest = TrophyManager::getInstance()->getOpenTrophy();
    // A count of 3 picks "jiangbei_3"; without such a node the method ends before its sound and
    // confetti.
    fw::Node* trophy = m_UINode->getChildByName("jiangbei_" + std::to_string(newest));
    if (!trophy) return;
    fw::Node* guang = m_UINode->getChildByName("guang");
    trophy->setVisible(true);
    trophy->setScale(0.0f);
    // Grows from 0 to 2.0 in half a second. Only then does the callback show the rays and start
    // the endless pulse between 2.2 and 1.8, as both animations drive the same scale.
    trophy->runAction(fw::Sequence::create(
        fw::EaseBackOut::create(fw::ScaleTo::create(0.5f, 2.0f)), fw::CallFunc::create([trophy, guang] {
            if (guang) guang->setVisible(true);
            trophy->runAction(fw::RepeatForever::create(
                fw::Sequence::create(fw::EaseBackOut::create(fw::ScaleTo::create(0.5f, 2.2f)),
                                     fw::EaseBackOut::create(fw::ScaleTo::create(0.5f, 1.8f)))));
        })));
    ZelkSoundManager::getInstance()->onPlayEffect("sanhua.mp3");
    if (fw::ParticleSystem* confetti = fw::ParticleSystem::create("sanhua.plist")) {
        confetti->setPosition(trophy->getPosition());
        confetti->setAutoRemoveOnFinish(true);
        m_UINode->addChild(confetti);
    }
}
