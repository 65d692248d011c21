#pragma once

#include "services/APP_AUTO_TYPE.h"

#include <utility>
#include <vector>

namespace fw {
class Node;
}

// The slots of one cross-promotion pop-up: which entry each filled slot shows, and the slots still waiting
// for a picture. A tap is resolved to the tapped slot's own entry, even when two entries share a name.
class AppSlots {
public:
    // Fills `slot` with the app: white, its "name" label and its own name set to the app's name, and the
    // app's icon under it, stretched over it; without an icon yet the slot waits for it.
    void addIcon(fw::Node* slot, APP_TYPE* app);
    // Shows `slot` and fills it with the app; nothing for a null slot.
    void addShownIcon(fw::Node* slot, APP_TYPE* app);
    // Shows and fills each child of `slots` with a random candidate of `list`, until the candidates run out.
    void addRandomIcons(fw::Node* slots, std::vector<APP_TYPE>& list, std::vector<int>& candidates);
    // Fills every waiting slot whose icon has arrived. True while a slot still waits for an icon whose
    // request is under way, so that trying again later can help.
    bool addAutoIcon();
    // The entry a filled slot shows; null for any other node.
    [[nodiscard]] APP_TYPE* getApp(const fw::Node* slot) const;
    [[nodiscard]] const std::vector<APP_AUTO_TYPE>& getWaiting() const { return m_waiting; }

    // Takes a random candidate out of the list, keeping the order of the rest; -1 when none is left.
    [[nodiscard]] static int drawCandidate(std::vector<int>& candidates);

private:
    static void addPicture(fw::Node* slot, const APP_TYPE& app);

    std::vector<APP_AUTO_TYPE> m_waiting;
    std::vector<std::pair<const fw::Node*, APP_TYPE*>> m_filled;
};
