/*
 * Fills the slots of a pop-up with random apps of one catalogue list and works out which slot or
 * button a touch hit. openLayout fills at once or starts a polling action whose step, getHttp,
 * stops itself and runs the same fill. The candidates are set up by that fill, so they are empty
 * until then.
 */
#include "services/AppListPopup.h"

#include "frame/ZelkData.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkUIView.h"
#include "fw/events/Touch.h"
#include "services/CrossPromotion.h"

template <class Base> void AppListPopup<Base>::openLayout(const char* layout) {
    this->addGrayLayer();
    if (fw::Node* root =
            ZelkReaderManager::getInstance()->getNodeFromStudio680_1024(layout, ALIGN_CENTER, SCALE_SMALL)) {
        this->setUINode(root);
        this->addChild(root);
    }
    CrossPromotion::hideChildren(getSlots());
    if (ZelkData::getInstance()->getISAPPQUEST() || AppManager::getInstance()->getIsLoad(m_list))
        fill();
    else
        CrossPromotion::startPolling(this, m_pollingTag, [this] { getHttp(); });
    CrossPromotion::slideIn(this);
}

template <class Base> void AppListPopup<Base>::fill() {
    // Candidates are positions in the list. They stay valid because AppManager ignores a further
    // answer for a list that is already loaded.
    m_candidates = CrossPromotion::indicesOf(AppManager::getInstance()->getList(m_list));
    addIcon();
    addAutoIcon();
}

template <class Base> void AppListPopup<Base>::getHttp() {
    if (CrossPromotion::requestMissingLists() || AppManager::getInstance()->getIsLoad(m_list)) {
        // Stopped before filling, so that no later step fills the slots a second time.
        this->stopActionByTag(m_pollingTag);
        fill();
    }
}

template <class Base> void AppListPopup<Base>::addIcon() {
    m_slots.addRandomIcons(getSlots(), AppManager::getInstance()->getList(m_list), m_candidates);
}

template <class Base> void AppListPopup<Base>::addIcon(fw::Node* slot, APP_TYPE* app) {
    m_slots.addShownIcon(slot, app);
}

template <class Base> void AppListPopup<Base>::addAutoIcon() {
    // Schedules itself again as long as the slots report true; the first false ends the chain.
    if (m_slots.addAutoIcon()) CrossPromotion::retryLater(this, [this] { addAutoIcon(); });
}

template <class Base> int AppListPopup<Base>::getSuiJiShu() {
    return AppSlots::drawCandidate(m_candidates);
}

template <class Base>
bool AppListPopup<Base>::claimTouch(fw::Touch* touch, fw::Node* buttonParent,
                                    std::initializer_list<const char*> buttons, const char* slotPart) {
    if (!m_touchEnabled) return false;
    // Cleared first, so a touch that hits nothing is still claimed but leaves no clicked node from
    // an earlier touch.
    this->setClickNode(nullptr);
    if (!touch) return true;
    const fw::Vec2 point = touch->getLocation();
    if (fw::Node* slots = getSlots())
        for (fw::Node* slot : slots->getChildren())
            if (this->getIsClickNode(slot, point) ||
                (slotPart && this->getIsClickNode(slot->getChildByName(slotPart), point))) {
                this->setClickNode(slot);
                return true;
            }
    if (buttonParent)
        for (const char* name : buttons)
            if (fw::Node* button = buttonParent->getChildByName(name); this->getIsClickNode(button, point)) {
                this->setClickNode(button);
                break;
            }
    return true;
}

template <class Base> void AppListPopup<Base>::openSlotApp(const fw::Node* slot) const {
    CrossPromotion::openApp(m_slots.getApp(slot));
}

// The template's bodies are in this source file, so each base in use needs its instantiation here
// or linking fails.
template class AppListPopup<ZelkBaseView>;
template class AppListPopup<ZelkUIView>;
