/*
 * Ties slots to catalogue entries and puts the icons in as they arrive. addIcon records the pair
 * and either adds the picture at once or queues the slot, and addAutoIcon later empties that queue
 * as far as it can. Slots and entries are held as plain pointers, so both must outlive this
 * object's use of them.
 */
#include "services/AppSlots.h"

#include "fw/base/RefPtr.h"
#include "fw/image/Texture.h"
#include "fw/scene/Node.h"
#include "fw/scene/Sprite.h"
#include "fw/text/Label.h"
#include "services/AppManager.h"

#include <algorithm>
#include <cstdlib>

void AppSlots::addIcon(fw::Node* slot, APP_TYPE* app) {
    if (!slot || !app) return;
    slot->setColor(fw::Color3B::white());
    if (auto* label = dynamic_cast<fw::Label*>(slot->getChildByName("name"))) label->setText(app->name);
    slot->setName(app->name);
    // A slot filled again loses its former pair first, so getApp finds one entry per slot.
    m_filled.erase(
        std::remove_if(m_filled.begin(), m_filled.end(), [slot](const auto& f) { return f.first == slot; }),
        m_filled.end());
    m_filled.emplace_back(slot, app);
    if (app->icon)
        addPicture(slot, *app);
    else
        m_waiting.push_back({slot, app});
}

void AppSlots::addPicture(fw::Node* slot, const APP_TYPE& app) {
    fw::RefPtr<fw::Texture> texture(fw::Texture::createWithImage(*app.icon));
    fw::Sprite* picture = texture ? fw::Sprite::createWithTexture(texture.get()) : nullptr;
    if (!picture) return;
    const fw::Size size = slot->getContentSize();
    const fw::Size own = picture->getContentSize();
    slot->addChild(picture, -1);
    picture->setPosition(size.width / 2.0f, size.height / 2.0f);
    // Each axis is scaled on its own, so proportions may change: a 90 × 60 picture in a 180 × 180
    // slot is scaled by 2 and 3.
    if (own.width > 0.0f && own.height > 0.0f)
        picture->setScale(size.width / own.width, size.height / own.height);
}

bool AppSlots::addAutoIcon() {
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->app->icon) {
            // The slot leaves the queue even when addPicture could make no texture or sprite, so
            // that is not tried again.
            addPicture(it->slot, *it->app);
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
    const AppManager* apps = AppManager::getInstance();
    // Slots whose icon has no request under way stay queued but do not ask for another try.
    return std::any_of(m_waiting.begin(), m_waiting.end(), [apps](const APP_AUTO_TYPE& waiting) {
        return apps->getIsIconUnderWay(*waiting.app);
    });
}

APP_TYPE* AppSlots::getApp(const fw::Node* slot) const {
    for (const auto& [filled, app] : m_filled)
        if (filled == slot) return app;
    return nullptr;
}

void AppSlots::addShownIcon(fw::Node* slot, APP_TYPE* app) {
    if (!slot) return;
    slot->setVisible(true);
    addIcon(slot, app);
}

void AppSlots::addRandomIcons(fw::Node* slots, std::vector<APP_TYPE>& list, std::vector<int>& candidates) {
    if (!slots) return;
    for (fw::Node* slot : std::vector<fw::Node*>(slots->getChildren())) {
        const int index = drawCandidate(candidates);
        // The remaining slots keep the visibility they had.
        if (index < 0) break;
        addShownIcon(slot, &list[static_cast<std::size_t>(index)]);
    }
}

int AppSlots::drawCandidate(std::vector<int>& candidates) {
    if (candidates.empty()) return -1;
    // With candidates 4, 7, 9 and a random 5, the index is 5 % 3 = 2: 9 is returned and 4, 7
    // remain, so no candidate is drawn twice.
    const std::size_t index = static_cast<std::size_t>(std::rand()) % candidates.size();
    const int candidate = candidates[index];
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    return candidate;
}
