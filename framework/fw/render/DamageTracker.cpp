/*
 * Pairs the commands of two frames by owner, flags the unchanged ones and gathers the boxes to
 * redraw. The previous list must have been finished, since findOwner reads the index built there.
 * The flags are set even when no damage region is asked for.
 */
#include "fw/render/DamageTracker.h"

#include "fw/render/DisplayList.h"

namespace fw {

void DamageTracker::compare(const DisplayList* previous, DisplayList& current, PixelRegion* damage) {
    m_boxes.clear();
    auto add = [this](const PixelBox& box) {
        if (!isBoxEmpty(box)) m_boxes.push_back(box);
    };
    std::vector<DrawCommand>& commands = current.getCommands();
    if (!previous) {
        for (DrawCommand& command : commands) {
            command.stable = false;
            command.samePicture = false;
            add(command.box);
        }
    } else {
        const std::vector<DrawCommand>& before = previous->getCommands();
        m_matched.assign(before.size(), 0);
        long highestPrevious = -1;
        for (DrawCommand& command : commands) {
            command.stable = false;
            command.samePicture = false;
            long index = previous->findOwner(command.owner);
            if (index < 0) {
                add(command.box);
                continue;
            }
            const DrawCommand& old = before[std::size_t(index)];
            m_matched[std::size_t(index)] = 1;
            command.stable = command.hasSameKey(old);
            command.samePicture = command.stable || command.hasSamePicture(old);
            // With A, B, C before and C, A, B now, C raises the highest index to 2, so A (0) and B
            // (1) are out of order.
            const bool outOfOrder = index < highestPrevious;
            highestPrevious = std::max(highestPrevious, index);
            if (!command.stable || outOfOrder) {
                add(command.box);
                // The old box is needed too, as its pixels still show the command where it was.
                add(old.box);
            }
        }
        for (std::size_t i = 0; i < before.size(); ++i)
            if (!m_matched[i]) add(before[i].box);
    }
    if (damage) damage->setBoxes(m_boxes);
}

} // namespace fw
