#pragma once

#include "services/AppManager.h"
#include "services/AppSlots.h"

#include <initializer_list>
#include <vector>

namespace fw {
class Node;
class Touch;
} // namespace fw

// What the exit and the guess-you-like pop-ups do alike over their different bases: random apps of one
// catalogue list in the slots of their layout, filled at once when the list is there and polled for until it
// is, late pictures put in when they come, and a touch claimed by a slot or a named button.
template <class Base> class AppListPopup : public Base {
public:
    // Fills every slot with a random app of the list, until the apps run out.
    void addIcon();
    void addIcon(fw::Node* slot, APP_TYPE* app);
    void addAutoIcon();
    // The polling step while the list is not there yet.
    void getHttp();
    [[nodiscard]] int getSuiJiShu();
    [[nodiscard]] bool getTouchEnabled() const { return m_touchEnabled; }

protected:
    AppListPopup(AppManager::APP_LIST list, int pollingTag) : m_list(list), m_pollingTag(pollingTag) {}

    // The node whose children are the slots; null before the layout is there.
    [[nodiscard]] virtual fw::Node* getSlots() const = 0;
    // A grey backdrop, then `layout` as the foreground; the slots hidden and filled (or polled for), then
    // the pop-up slides in.
    void openLayout(const char* layout);
    // Nothing once closing. Otherwise the first slot hit (or its child named `slotPart`, when given) becomes
    // the clicked node, else the first hit among `buttons`, children of `buttonParent`; the touch is claimed.
    bool claimTouch(fw::Touch* touch, fw::Node* buttonParent, std::initializer_list<const char*> buttons,
                    const char* slotPart);
    // Opens the app the tapped slot shows.
    void openSlotApp(const fw::Node* slot) const;

    bool m_touchEnabled = true;

private:
    void fill();

    AppManager::APP_LIST m_list;
    int m_pollingTag;
    std::vector<int> m_candidates;
    AppSlots m_slots;
};
