#pragma once

#include "fw/math/Vec2.h"
#include "fw/scene/Layer.h"

namespace fw {
class Menu;
class MenuItemImage;
class Ref;
} // namespace fw

// The global button bar: a settings column hanging at the top left that fans out home, sound, save and more
// buttons, and a pulsing "next" button at the top right.
class ZelkButtonLayer : public fw::Layer {
public:
    // Created on first use together with its buttons; null when its init fails.
    static ZelkButtonLayer* getInstance();

    ZelkButtonLayer();
    ~ZelkButtonLayer() override;

    // Builds the buttons and the two menus, collapsed.
    virtual void onRun();
    // Arranges the bar for the scene being built.
    void changeScene();
    // Shows or hides "next"; showing it plays a sparkle and a chime, unless it is already shown.
    void onNextVisible(bool flag);

    // A null sender means the call did not come from a tap.
    void onSetOn(fw::Ref* sender);
    void onSetOff(fw::Ref* sender);
    void onHome(fw::Ref* sender);
    void onMap(fw::Ref* sender);
    void onNext(fw::Ref* sender);
    void onMusicOff(fw::Ref* sender);
    void onMusicOn(fw::Ref* sender);
    void onSave(fw::Ref* sender);
    void onCollect(fw::Ref* sender);
    void onCommon(fw::Ref* sender);

    [[nodiscard]] fw::MenuItemImage* getCollectBtn() const { return m_collectBtn; }
    [[nodiscard]] fw::MenuItemImage* getSetOnBtn() const { return m_setOnBtn; }
    [[nodiscard]] fw::MenuItemImage* getSetOffBtn() const { return m_setOffBtn; }
    [[nodiscard]] fw::MenuItemImage* getHomeBtn() const { return m_homeBtn; }
    [[nodiscard]] fw::MenuItemImage* getMusicOnBtn() const { return m_musicOnBtn; }
    [[nodiscard]] fw::MenuItemImage* getMusicOffBtn() const { return m_musicOffBtn; }
    [[nodiscard]] fw::MenuItemImage* getNextBtn() const { return m_nextBtn; }
    [[nodiscard]] fw::MenuItemImage* getSaveBtn() const { return m_saveBtn; }
    [[nodiscard]] fw::MenuItemImage* getCommonBtn() const { return m_commonBtn; }
    [[nodiscard]] fw::MenuItemImage* getMapBtn() const { return m_mapBtn; }
    [[nodiscard]] fw::Node* getMoreGamesBtn() const { return m_moreGamesBtn; }
    [[nodiscard]] fw::Menu* getMainMenu() const { return m_mainMenu; }
    [[nodiscard]] fw::Menu* getNextMenu() const { return m_nextMenu; }

private:
    // Horizontal and vertical distance between neighbouring buttons of the column.
    [[nodiscard]] float getStepX() const;
    [[nodiscard]] float getStepY() const;
    // The band at the top of the window hidden by a notch, in whole points.
    [[nodiscard]] static int getTopInset();
    // Where the more-games button hangs in the column: that many steps below the menu, counting the map
    // button while it is shown.
    [[nodiscard]] fw::Vec2 getMoreGamesPosition(float stepsWithMap, float stepsWithoutMap) const;
    // The music buttons show the state of the sound switch.
    void updateMusicButtons();

    // Children of the menus; not owned.
    fw::MenuItemImage* m_collectBtn = nullptr;
    fw::MenuItemImage* m_setOnBtn = nullptr;
    fw::MenuItemImage* m_setOffBtn = nullptr;
    fw::MenuItemImage* m_homeBtn = nullptr;
    fw::MenuItemImage* m_musicOnBtn = nullptr;
    fw::MenuItemImage* m_musicOffBtn = nullptr;
    fw::MenuItemImage* m_nextBtn = nullptr;
    fw::MenuItemImage* m_saveBtn = nullptr;
    fw::MenuItemImage* m_commonBtn = nullptr;
    fw::MenuItemImage* m_mapBtn = nullptr;
    // Children of the layer; not owned.
    fw::Menu* m_mainMenu = nullptr;
    fw::Menu* m_nextMenu = nullptr;
    fw::Node* m_moreGamesBtn = nullptr;
    float m_margin = 10.0f;
};
