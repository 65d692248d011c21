#include "frame/ZelkButtonLayer.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "frame/ZelkViewFactory.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/EaseActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/ui/Menu.h"
#include "fw/ui/MenuItemImage.h"

#include <vector>

namespace {
// Cleared by the destructor, so that a torn-down scene leaves no dangling singleton behind.
ZelkButtonLayer* s_instance = nullptr;

const char* const kClickSound = "click_btn.mp3";
constexpr float kMoveDuration = 0.3f;

float smallScale() {
    return ZelkScreenManager::getInstance()->getScreenSmallScale(kDesignWidth, kDesignHeight);
}

float bigScale() {
    return ZelkScreenManager::getInstance()->getScreenBigScale(kDesignWidth, kDesignHeight);
}

void playClick() {
    ZelkSoundManager::getInstance()->onPlayEffect(kClickSound);
}

// The squash of a settings button before it is hidden.
fw::FiniteTimeAction* squashAndHide(float scale) {
    // Two halves of 0.15 s add up to kMoveDuration, so this button hides about when showLater
    // reveals its counterpart. ScaleTo takes absolute scales, hence the factor: at 0.5 the button
    // swells to 0.55 and returns to 0.5.
    return fw::Sequence::create(fw::ScaleTo::create(0.15f, 1.1f * scale), fw::ScaleTo::create(0.15f, scale),
                                fw::Hide::create());
}

fw::FiniteTimeAction* showLater() {
    return fw::Sequence::create(fw::DelayTime::create(kMoveDuration), fw::Show::create());
}

void runIfAny(fw::Node* node, fw::FiniteTimeAction* action) {
    if (node && action) node->runAction(action);
}
} // namespace

ZelkButtonLayer* ZelkButtonLayer::getInstance() {
    if (!s_instance) {
        s_instance = fw::makeAutoreleased<ZelkButtonLayer>();
        // The pointer is set before the buttons are built, so a getInstance call made during onRun
        // finds this layer instead of making a second one. The layer is autoreleased, so the
        // caller has to add it to a parent to keep it alive.
        if (s_instance) s_instance->onRun();
    }
    return s_instance;
}

ZelkButtonLayer::ZelkButtonLayer() = default;

ZelkButtonLayer::~ZelkButtonLayer() {
    if (s_instance == this) s_instance = nullptr;
}

void ZelkButtonLayer::onRun() {
    const float scale = smallScale();
    // Named so that scripts and tools can find the buttons.
    auto makeButton = [scale](const char* file, const char* name, fw::MenuItem::Callback callback) {
        fw::MenuItemImage* button = fw::MenuItemImage::create(file, std::move(callback));
        if (button) {
            button->setScale(scale);
            button->setName(name);
        }
        return button;
    };
    m_collectBtn =
        makeButton("mainbtn_collect.png", "collect", [this](fw::Ref* sender) { onCollect(sender); });
    m_setOnBtn = makeButton("mainbtn_set_on.png", "set_on", [this](fw::Ref* sender) { onSetOn(sender); });
    m_setOffBtn = makeButton("mainbtn_set_off.png", "set_off", [this](fw::Ref* sender) { onSetOff(sender); });
    m_homeBtn = makeButton("mainbtn_home.png", "home", [this](fw::Ref* sender) { onHome(sender); });
    m_musicOnBtn =
        makeButton("mainbtn_music_on.png", "music_on", [this](fw::Ref* sender) { onMusicOff(sender); });
    m_musicOffBtn =
        makeButton("mainbtn_music_off.png", "music_off", [this](fw::Ref* sender) { onMusicOn(sender); });
    m_nextBtn = makeButton("mainbtn_next.png", "next", [this](fw::Ref* sender) { onNext(sender); });
    m_saveBtn = makeButton("mainbtn_save.png", "save", [this](fw::Ref* sender) { onSave(sender); });
    m_commonBtn = makeButton("mainbtn_common.png", "common", [this](fw::Ref* sender) { onCommon(sender); });
    m_mapBtn = makeButton("mainbtn_map.png", "map", [this](fw::Ref* sender) { onMap(sender); });

    std::vector<fw::MenuItem*> items;
    for (fw::MenuItemImage* button : {m_homeBtn, m_collectBtn, m_musicOnBtn, m_musicOffBtn, m_saveBtn,
                                      m_commonBtn, m_mapBtn, m_setOnBtn, m_setOffBtn})
        if (button) items.push_back(button);
    m_mainMenu = fw::Menu::createWithItems(items);
    if (m_mainMenu) {
        m_mainMenu->setPosition(0.0f, 0.0f);
        addChild(m_mainMenu);
    }

    const fw::Size win = fw::Director::getInstance().getWinSize();
    const float top = win.height - static_cast<float>(getTopInset()) - 160.0f * bigScale();
    if (m_nextBtn) {
        m_nextMenu = fw::Menu::createWithItems({m_nextBtn});
        if (m_nextMenu) {
            m_nextMenu->setPosition(0.0f, 0.0f);
            addChild(m_nextMenu);
        }
        const float width = m_nextBtn->getContentSize().width;
        m_nextBtn->setPosition(win.width - (width / 2.0f + m_margin) * m_nextBtn->getScaleX(), top);
        const float pulse = m_nextBtn->getScale();
        m_nextBtn->runAction(fw::RepeatForever::create(fw::Sequence::create(
            fw::ScaleTo::create(1.5f, 0.8f * pulse), fw::ScaleTo::create(1.5f, 1.2f * pulse))));
    }

    if (m_mainMenu && m_setOnBtn) {
        const float width = m_setOnBtn->getContentSize().width;
        m_mainMenu->setPosition((width / 2.0f + m_margin) * m_setOnBtn->getScaleX(), top);
    }
    m_moreGamesBtn = ZelkViewFactory::create(FrameView::MoreGamesButton);
    if (m_moreGamesBtn) {
        addChild(m_moreGamesBtn);
        // Already in the column, so that it does not sweep in from the window's corner.
        m_moreGamesBtn->setPosition(getMoreGamesPosition(3.0f, 2.0f));
    }
    onSetOff(nullptr);
}

float ZelkButtonLayer::getStepX() const {
    if (!m_setOnBtn) return 0.0f;
    // The gap is scaled along with the button: (100 + 10) * 0.5 = 55. Without a settings button
    // the step is 0 and the offsets collapse onto the menu's origin.
    return (m_setOnBtn->getContentSize().width + m_margin) * smallScale();
}

float ZelkButtonLayer::getStepY() const {
    if (!m_setOnBtn) return 0.0f;
    return (m_setOnBtn->getContentSize().height + m_margin) * smallScale();
}

int ZelkButtonLayer::getTopInset() {
    const fw::Director& director = fw::Director::getInstance();
    const fw::Size win = director.getWinSize();
    const fw::Rect safe = director.getSafeAreaRect();
    // Subtracting the origin leaves out the bottom band: a window of 1280 with a safe area 1200
    // high starting at 40 gives 40. The cast drops any fraction.
    return static_cast<int>(win.height - safe.size.height - safe.origin.y);
}

void ZelkButtonLayer::changeScene() {
    // Reads the scene from the screen manager, so the manager must already hold the new scene when
    // this is called.
    const CURRENTSCENE scene = ZelkScreenManager::getInstance()->getCurrentScene();
    setVisible(scene != SCENE_LOGO && scene != SCENE_HOME);
    if (m_nextBtn)
        m_nextBtn->setVisible(scene != SCENE_SHOW && scene != SCENE_MAP && scene != SCENE_SELECT_GIRL);
    // Must precede the fold below, which reads the map button's visibility to place the more-games
    // button.
    if (m_mapBtn) m_mapBtn->setVisible(scene != SCENE_MAP);
    onSetOff(nullptr);
}

void ZelkButtonLayer::onNextVisible(bool flag) {
    if (!m_nextBtn) return;
    // Asking again for a visible button does nothing, so repeated calls do not restart the sparkle
    // and chime.
    if (m_nextBtn->isVisible() && flag) return;
    m_nextBtn->setVisible(flag);
    if (!flag) return;
    if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
        effects->addParticle("xiaoxing.plist", m_nextBtn);
    ZelkSoundManager::getInstance()->onPlayEffect("lingling.mp3");
}

void ZelkButtonLayer::updateMusicButtons() {
    const bool soundOn = ZelkSoundManager::getInstance()->getSoundOn();
    if (m_musicOnBtn) m_musicOnBtn->setVisible(soundOn);
    // Follows the other button rather than the switch: exactly one of the two shows, and if the
    // "on" button is missing this one shows in either state.
    if (m_musicOffBtn) m_musicOffBtn->setVisible(!(m_musicOnBtn && m_musicOnBtn->isVisible()));
}

void ZelkButtonLayer::onSetOn(fw::Ref*) {
    playClick();
    const float scale = smallScale();
    const float stepX = getStepX();
    const float stepY = getStepY();
    const bool soundOn = ZelkSoundManager::getInstance()->getSoundOn();
    runIfAny(m_setOnBtn, squashAndHide(scale));
    runIfAny(m_setOffBtn, showLater());

    enum class Shown { Yes, No, Unchanged };
    auto expand = [](fw::Node* button, const fw::Vec2& target, Shown shown) {
        if (!button) return;
        // Cancels a fold still under way; its closing Hide would otherwise make the button vanish
        // after it has fanned out.
        button->stopAllActions();
        if (shown != Shown::Unchanged) button->setVisible(shown == Shown::Yes);
        button->runAction(fw::EaseBackOut::create(fw::MoveTo::create(kMoveDuration, target)));
    };
    expand(m_homeBtn, fw::Vec2(stepX, 0.0f), Shown::Yes);
    // Visibility is left alone because this button, like the map button, is not hidden by the
    // fold.
    expand(m_collectBtn, fw::Vec2(2.0f * stepX, 0.0f), Shown::Unchanged);
    expand(m_musicOnBtn, fw::Vec2(0.0f, -stepY), soundOn ? Shown::Yes : Shown::No);
    expand(m_musicOffBtn, fw::Vec2(0.0f, -stepY), soundOn ? Shown::No : Shown::Yes);
    expand(m_saveBtn, fw::Vec2(0.0f, -2.0f * stepY), Shown::Yes);
    expand(m_commonBtn, fw::Vec2(0.0f, -3.0f * stepY), Shown::Yes);
    // At a step of 55 this is y = -275. The more-games button then goes to -330, or takes -275
    // itself when the map button is hidden.
    expand(m_mapBtn, fw::Vec2(0.0f, -5.0f * stepY), Shown::Unchanged);
    expand(m_moreGamesBtn, getMoreGamesPosition(6.0f, 5.0f), Shown::Unchanged);
}

void ZelkButtonLayer::onSetOff(fw::Ref* sender) {
    if (sender) playClick();
    const float scale = smallScale();
    const float stepX = getStepX();
    const float stepY = getStepY();
    runIfAny(m_setOnBtn, showLater());
    runIfAny(m_setOffBtn, squashAndHide(scale));

    // Hide is last in the sequence, so these buttons slide back under the settings button before
    // they disappear. They also drop any fan-out move still running.
    for (fw::MenuItemImage* button : {m_homeBtn, m_musicOnBtn, m_musicOffBtn, m_saveBtn, m_commonBtn}) {
        if (!button) continue;
        button->stopAllActions();
        button->runAction(fw::Sequence::create(
            fw::EaseBackIn::create(fw::MoveTo::create(kMoveDuration, fw::Vec2(0.0f, 0.0f))),
            fw::Hide::create()));
    }
    // The folded layout keeps this button one step to the right and the map button two steps down,
    // with the more-games button three steps down, or two without the map.
    if (m_collectBtn)
        m_collectBtn->runAction(
            fw::EaseBackIn::create(fw::MoveTo::create(kMoveDuration, fw::Vec2(stepX, 0.0f))));
    if (m_mapBtn)
        m_mapBtn->runAction(
            fw::EaseBackIn::create(fw::MoveTo::create(kMoveDuration, fw::Vec2(0.0f, -2.0f * stepY))));
    if (m_moreGamesBtn) {
        m_moreGamesBtn->stopAllActions();
        m_moreGamesBtn->runAction(
            fw::EaseBackIn::create(fw::MoveTo::create(kMoveDuration, getMoreGamesPosition(3.0f, 2.0f))));
    }
}

fw::Vec2 ZelkButtonLayer::getMoreGamesPosition(float stepsWithMap, float stepsWithoutMap) const {
    const fw::Vec2 menu = m_mainMenu ? m_mainMenu->getPosition() : fw::Vec2();
    const bool mapShown = m_mapBtn && m_mapBtn->isVisible();
    // With the menu at y = 1080 and a step of 55, arguments of 3 and 2 give 915 while the map
    // button shows and 970 while it does not.
    return fw::Vec2(menu.x, menu.y - (mapShown ? stepsWithMap : stepsWithoutMap) * getStepY());
}

void ZelkButtonLayer::onHome(fw::Ref*) {
    onSetOff(nullptr);
    ZelkScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    playClick();
}

void ZelkButtonLayer::onMap(fw::Ref*) {
    onSetOff(nullptr);
    ZelkScreenManager::getInstance()->changeScene(SCENE_MAP, true);
    playClick();
}

void ZelkButtonLayer::onNext(fw::Ref*) {
    onSetOff(nullptr);
    ZelkScreenManager* screens = ZelkScreenManager::getInstance();
    // Only the prince selection leads on to the prince scene; from any other scene the button
    // returns to the map.
    screens->changeScene(screens->getCurrentScene() == SCENE_PRINCE_SELECT ? SCENE_PRINCE : SCENE_MAP, true);
    playClick();
}

void ZelkButtonLayer::onMusicOff(fw::Ref*) {
    playClick();
    ZelkSoundManager::getInstance()->onStopSound();
    // Has to follow the switch, as the icons are chosen from the sound state read at that moment.
    updateMusicButtons();
}

void ZelkButtonLayer::onMusicOn(fw::Ref*) {
    playClick();
    ZelkSoundManager::getInstance()->onPlaySound();
    updateMusicButtons();
}

void ZelkButtonLayer::onSave(fw::Ref*) {
    onSetOff(nullptr);
    if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance()) effects->addPrintScreen();
    playClick();
}

void ZelkButtonLayer::onCollect(fw::Ref*) {
    onSetOff(nullptr);
    if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
        if (fw::Node* album = ZelkViewFactory::create(FrameView::Collection)) effects->addChild(album);
    playClick();
}

void ZelkButtonLayer::onCommon(fw::Ref*) {
    onSetOff(nullptr);
    if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
        if (fw::Node* popup = ZelkViewFactory::create(FrameView::MoreGames)) effects->addChild(popup, 100);
    playClick();
}
