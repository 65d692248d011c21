#pragma once

#include "pictures/Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace content {

// One picture of the pack: its path from the pack's root, its size in pixels and the code that draws it.
struct PictureRecipe {
    std::string name;
    int width = 0;
    int height = 0;
    std::function<void(Canvas&)> draw;
};

using RecipeList = std::vector<PictureRecipe>;

// Each theme adds its pictures; every file of this folder but main.cpp, Canvas, Fonts and Shapes is one
// theme.
void addButtonPictures(RecipeList& recipes);
void addEffectPictures(RecipeList& recipes);
void addScreenPictures(RecipeList& recipes);
void addCharacterPictures(RecipeList& recipes);
void addConsentPictures(RecipeList& recipes);
void addSelectionPictures(RecipeList& recipes);
void addTrophyPictures(RecipeList& recipes);
void addMapPictures(RecipeList& recipes);
void addRewardPictures(RecipeList& recipes);
void addMakeUpPictures(RecipeList& recipes);
void addDressUpPictures(RecipeList& recipes);

} // namespace content
