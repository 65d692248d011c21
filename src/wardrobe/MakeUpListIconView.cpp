/*
 * Applies a tapped make-up icon: stores the chosen number in ZelkData, then brings the face, the
 * tool bar or the painted layer up to date. Eyes and hair change on the girl at once, while the
 * painted categories only store a number that the tools of MakeUpToolView read when they paint.
 * For those, the clear icon wipes the layer, and another icon makes the matching tool jump to show
 * what to use next.
 */
#include "wardrobe/MakeUpListIconView.h"

#include "frame/ZelkData.h"
#include "fw/scene/Sprite.h"
#include "painting/ZelkDrawManager.h"
#include "wardrobe/MAKE_UP_LIST.h"
#include "wardrobe/MakeUpToolView.h"
#include "wardrobe/MakeUpView.h"

#include <array>
#include <string>

namespace {

using Setter = void (ZelkData::*)(int);

// Index 0 belongs to tool 1: MAKE_UP_MEIMAO3 is 5, and 5 - 3 = 2 picks setMeiMao3.
constexpr std::array<Setter, 4> kMeiMaoSetters{&ZelkData::setMeiMao1, &ZelkData::setMeiMao2,
                                               &ZelkData::setMeiMao3, &ZelkData::setMeiMao4};
constexpr std::array<Setter, 4> kJieMaoSetters{&ZelkData::setJieMao1, &ZelkData::setJieMao2,
                                               &ZelkData::setJieMao3, &ZelkData::setJieMao4};
// What the eyes list's clear icon shows: the default eyes, never an empty eye.
constexpr int kDefaultEyes = 12;

// Shows `file` on the painted layer `layer` of the face and wipes what was painted there.
void clearLayer(MakeUpView* view, const std::string& layer, const std::string& file) {
    // When the UI, the face or the layer is not found, only the texture change is skipped; the
    // drawing is cleared all the same.
    fw::Node* ui = view->getUINode();
    fw::Node* face = ui ? ui->getChildByName("face") : nullptr;
    if (auto* sprite = dynamic_cast<fw::Sprite*>(face ? face->getChildByName(layer) : nullptr))
        sprite->setTexture(file);
    // The file names passed in match the initImage names in MakeUpToolView's getPainting, so a
    // change has to be made in both places.
    ZelkDrawManager::getInstance()->onClearDrawImage(file);
}

} // namespace

MakeUpListIconView* MakeUpListIconView::create() {
    return fw::makeAutoreleased<MakeUpListIconView>();
}

void MakeUpListIconView::onClick() {
    auto* view = dynamic_cast<MakeUpView*>(getListView() ? getListView()->getParent() : nullptr);
    if (!view) return;
    MakeUpToolView* bar = view->getToolView();
    ZelkData* data = ZelkData::getInstance();
    const int n = getIconNum();
    const int style = getIconStyle();
    const bool clear = n == 0;

    if (style == MAKE_UP_YANJING) {
        data->setYanJing(clear ? kDefaultEyes : n);
        view->addYanJing(true);
    } else if (style >= MAKE_UP_MEIMAO1 && style <= MAKE_UP_MEIMAO4) {
        const int pencil = style - MAKE_UP_MEIMAO1;
        // The index counts from 0 and the tool names from 1: style 6 gives pencil 3 and the tool
        // "meimao4".
        const std::string tool = "meimao" + std::to_string(pencil + 1);
        (data->*kMeiMaoSetters[pencil])(clear ? 1 : n);
        if (clear)
            clearLayer(view, "meimao", "3/3/meimao1_1.png");
        else if (bar)
            bar->onForeverJumpTool(tool);
        // Needed for the clear icon too. The tip picture is built from the stored number, so this
        // has to follow the setter.
        if (bar) bar->onAddMeiBi(tool);
    } else if (style == MAKE_UP_YANYING) {
        data->setYanYing(clear ? 1 : n);
        if (clear)
            clearLayer(view, "yanying", "3/3/yanying0.png");
        else if (bar)
            bar->onForeverJumpTool("yanying");
        if (bar) bar->onAddYanYing();
    } else if (style == MAKE_UP_YANXIAN) {
        // This category refreshes no tip, since MakeUpToolView builds tips only for the meimao,
        // jiemao and yanying tools.
        data->setYanXian(clear ? 1 : n);
        if (clear)
            clearLayer(view, "yanxian", "3/3/yanxian12.png");
        else if (bar)
            bar->onForeverJumpTool("yanxian");
    } else if (style >= MAKE_UP_JIEMAO1 && style <= MAKE_UP_JIEMAO4) {
        // Style 11 gives brush 2 and so setJieMao3 and the tool "jiemao3".
        const int brush = style - MAKE_UP_JIEMAO1;
        const std::string tool = "jiemao" + std::to_string(brush + 1);
        (data->*kJieMaoSetters[brush])(clear ? 1 : n);
        if (clear)
            clearLayer(view, "jiemao", "3/3/jiemao0.png");
        else if (bar)
            bar->onForeverJumpTool(tool);
        if (bar) bar->onAddJieMao(tool);
    } else if (style == MAKE_UP_TOUFA) {
        fw::Node* towel = view->getUINode() ? view->getUINode()->getChildByName("toujin") : nullptr;
        if (clear) {
            // The towel shows here; later scenes keep her first hair rather than none.
            data->setTouFa(1);
            view->removeTouFa();
        } else {
            // addTouFa is not told the number, so it has to be stored first.
            data->setTouFa(n);
            view->addTouFa(true);
        }
        // Towel and hair take turns: the clear icon shows the towel, and any hair hides it.
        if (towel) towel->setVisible(clear);
    }
}
