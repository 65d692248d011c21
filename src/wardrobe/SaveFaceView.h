#pragma once

#include "frame/ZelkBaseView.h"
#include "fw/math/Vec2.h"

#include <cstddef>
#include <string>

class ZelkData;
class ZelkListIconView;

// Base of the scene views that show the dressed character. Each add operation rebuilds one clothing layer
// of the girl ("girl/…") or the prince ("man/…") from the item number kept in ZelkData (below 1: the layer
// stays empty), or, given an icon, first flies the icon's picture from `from` to the layer. The view also
// captures the made-up face (onSaveFace) and shows the captured face in a later scene (onAddSaveFace).
class SaveFaceView : public ZelkBaseView {
public:
    using AddOperation = void (SaveFaceView::*)(bool withEffect, ZelkListIconView* icon,
                                                const fw::Vec2& from);

    // What an item of a dress-up or prince list does: the ZelkData setter of its number, the number its clear
    // icon stores, and the add operation that shows it.
    struct ListCategory {
        void (ZelkData::*setter)(int);
        int clearValue;
        AddOperation operation;
    };

    void addTouFa(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addTouShi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addErHuan(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addXiangLian(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addShouChi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addWaZi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addLianYiQun(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addXieZi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addManShangYi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    // The four trousers and boots operations keep the prince in trousers with short boots or in long
    // trousers with long boots. Given an icon, they apply that pair to ZelkData before the flight, so that
    // a flight cut short (a scene change) leaves no forbidden pair behind; the layers follow on arrival.
    void addManXiaYi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addManJinXiaYi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addManChangXieZi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addManXieZi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addManShouChi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addManTouFa(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    void addManTouShi(bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);

    // Flies the icon's picture (two turns, 0.6 s) from `from` to `target` on the effects layer, then rebuilds
    // the layer of `category` (a category word: "toufa", "manxiayi", …) with its effect.
    void addListIcon(fw::Node* target, ZelkListIconView* icon, const fw::Vec2& from,
                     const std::string& category);

    // The tap or drop of `icon` in a list of `category`: stores its number and flies its picture from the
    // drop point (or the icon) onto the character; the clear icon stores the clear value and shows it at
    // once.
    void onPutOn(ZelkListIconView* icon, const ListCategory& category);

    // Renders the UI node's "face" into a new window-sized saved face held by ZelkData; nothing without a
    // "face".
    void onSaveFace();
    // Shows the saved face in "girl/face", scaled to that node; nothing without a saved face or when either
    // size is empty.
    void onAddSaveFace();

    // Puts the chosen girl's body and head pictures on "girl/shenti" and "girl/face". Called before
    // onAddSaveFace: a new texture resets the head's size, to which the saved face is fitted.
    void setGirlTextures();
    // Puts the chosen prince's body, hand, eyes and eyelids pictures on "man/…".
    void setManTextures();
    // Every layer of the prince's outfit rebuilt from the game state, without effects.
    void dressMan();
    // The prince blinks: the eyelids go, then for ever, after `openSeconds` with open eyes, they close for
    // 0.1 s.
    void startManBlink(float openSeconds);

private:
    struct Category;
    [[nodiscard]] static const Category& getCategory(std::size_t index);
    // Returns whether the layer was rebuilt now with an item on (number at least 1).
    bool addCategory(std::size_t index, bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    // A prince piece of the outfit pairs: `index` is one of trousers, short boots, long trousers, long boots.
    void addManPairPiece(std::size_t index, bool withEffect, ZelkListIconView* icon, const fw::Vec2& from);
    // Runs the add operation of the category word, with its arrival effect.
    void onArrive(const std::string& category);
};
