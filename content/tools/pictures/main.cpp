// Draws every picture of the content pack from its recipe and writes the PNG files.
#include "common/PackWriter.h"
#include "pictures/Canvas.h"
#include "pictures/Fonts.h"
#include "pictures/Recipes.h"
#include "pictures/TextContrast.h"

#include <cstdio>
#include <set>

// Exits with 2 on bad usage, 1 when a check, a drawing's text or a write fails, and 0 otherwise.
int main(int argc, char** argv) {
    const content::Arguments arguments(argc, argv);
    const std::string out = arguments.get("out");
    const std::string font = arguments.get("font");
    const std::string boldFont = arguments.get("bold-font");
    if (!arguments.isValid() || out.empty() || font.empty() || boldFont.empty()) {
        std::fprintf(stderr, "usage: content_pictures --out PACK --font REGULAR.ttf --bold-font BOLD.ttf "
                             "[--stamp FILE] [--list 1]\n");
        return 2;
    }
    content::RecipeList recipes;
    content::addButtonPictures(recipes);
    content::addEffectPictures(recipes);
    content::addScreenPictures(recipes);
    content::addCharacterPictures(recipes);
    content::addConsentPictures(recipes);
    content::addSelectionPictures(recipes);
    content::addTrophyPictures(recipes);
    content::addMapPictures(recipes);
    content::addRewardPictures(recipes);
    content::addPromoPictures(recipes);
    content::addMakeUpPictures(recipes);
    content::addDressUpPictures(recipes);
    content::addFacialPictures(recipes);
    content::addSpaPictures(recipes);

    // Names are checked before anything is drawn, so a duplicate ends the run with no picture
    // written. The set also sorts them, which gives --list its order.
    std::set<std::string> names;
    for (const content::PictureRecipe& recipe : recipes) {
        if (!names.insert(recipe.name).second) {
            std::fprintf(stderr, "content: two recipes draw %s\n", recipe.name.c_str());
            return 1;
        }
    }
    // Listing ends before the fonts are loaded, yet the check above still wants --out and both
    // font options to be filled in.
    if (arguments.get("list") == "1") {
        for (const std::string& name : names)
            std::printf("%s\n", name.c_str());
        return 0;
    }

    content::Fonts fonts;
    if (!fonts.load(font, boldFont)) return 1;
    content::PackWriter writer(out);
    int faintTexts = 0;
    for (const content::PictureRecipe& recipe : recipes) {
        // Each recipe gets a fresh canvas, so the text samples read below belong to this picture
        // alone.
        content::Canvas canvas(recipe.width, recipe.height, fonts);
        recipe.draw(canvas);
        for (const content::TextSample& sample : canvas.getTextSamples()) {
            // A faint text is counted rather than ending the run, so one run reports them all, and
            // its picture is still written. Failures to encode or write stop at once.
            if (sample.getContrast() >= content::kMinimumContrast) continue;
            // The test uses the unrounded ratio, so 4.496 fails although it prints as 4.50. Adding
            // 0.5 rounds each channel to the nearest byte: 0.5 becomes 128, printed as 80.
            std::fprintf(stderr,
                         "content: %s: the text \"%s\" has a contrast of %.2f:1 to what is behind it "
                         "(#%02x%02x%02x), below %.1f:1\n",
                         recipe.name.c_str(), sample.text.c_str(), sample.getContrast(),
                         static_cast<int>(sample.behind.r * 255 + 0.5),
                         static_cast<int>(sample.behind.g * 255 + 0.5),
                         static_cast<int>(sample.behind.b * 255 + 0.5), content::kMinimumContrast);
            ++faintTexts;
        }
        const std::vector<uint8_t> png = canvas.encodePng();
        if (png.empty()) {
            std::fprintf(stderr, "content: cannot encode %s\n", recipe.name.c_str());
            return 1;
        }
        if (!writer.write(recipe.name, png)) return 1;
    }
    std::printf("pictures: %d written, %d unchanged\n", writer.getWrittenCount(), writer.getUnchangedCount());
    if (faintTexts > 0) {
        std::fprintf(stderr, "content: %d text(s) too faint to read\n", faintTexts);
        return 1;
    }
    // The stamp is touched last, after every way to fail above, so a run with faint texts leaves
    // it alone even though its pictures are written.
    const std::string stamp = arguments.get("stamp");
    if (!stamp.empty() && !content::touchStamp(stamp)) return 1;
    return 0;
}
