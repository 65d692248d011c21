// catalogue_sample: writes the sample catalogue folder (the four lists and the apps' pictures) that
// catalogue-server serves for local play and the tests.
#include "common/PackWriter.h"
#include "pictures/AppIcons.h"
#include "pictures/Canvas.h"
#include "pictures/Fonts.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// Replaces each byte that is not a letter or digit by one dash, without merging, so "Face Paint!"
// becomes "face-paint-". Names that differ only in case or punctuation would share a slug and so a
// picture file. The cast is needed because isalnum is undefined for negative char values.
std::string slugOf(const std::string& name) {
    std::string slug;
    for (char c : name)
        slug += std::isalnum(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : '-';
    return slug;
}

std::vector<uint8_t> toBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The app shown at `position` of a list that starts at app `first`.
struct Entry {
    int app;
    std::string name;
    std::string slug;
};

// If there were 8 apps, first 3 and position 9 would give app (3 + 9) % 8 = 4, with " 2" added to
// its name, as 9 / 8 + 1 = 2.
Entry entryAt(int first, int position) {
    const int app = (first + position) % content::kAppIconCount;
    std::string name = content::getAppIconName(app);
    // Long lists repeat the apps; each repeat is a separate entry with its own name.
    if (position >= content::kAppIconCount)
        name += " " + std::to_string(position / content::kAppIconCount + 1);
    // The slug comes from the plain name, so repeats point to the one picture that main writes for
    // the app.
    return {app, name, slugOf(content::getAppIconName(app))};
}

// Builds {"code":0,"data":{"apps":[...]}}, the nesting in which resolvePictureUrls looks for
// picture fields. A count of 0 gives an empty array.
std::string listJson(int first, int count, bool activity) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("code");
    writer.Int(0);
    writer.Key("data");
    writer.StartObject();
    writer.Key("apps");
    writer.StartArray();
    for (int i = 0; i < count; ++i) {
        const Entry entry = entryAt(first, i);
        const std::string id = "com.example." + entry.slug;
        writer.StartObject();
        writer.Key("app_id");
        writer.Int(1001 + entry.app);
        writer.Key("app_name");
        writer.String(entry.name.c_str());
        writer.Key("app_link");
        const std::string link = entry.app % 2 == 0 ? "market://details?id=" + id
                                                    : "https://play.example.com/store/apps/details?id=" + id;
        writer.String(link.c_str());
        writer.Key("app_image");
        // Written without scheme or host: resolvePictureUrls puts the base URL in front when the
        // list is read.
        writer.String(("pictures/" + entry.slug + ".png").c_str());
        writer.Key("ac_image1");
        // Only the activity list names banners; the others get empty strings, which
        // resolvePictureUrls leaves empty.
        writer.String(activity ? ("pictures/" + entry.slug + "-banner.png").c_str() : "");
        writer.Key("ac_image2");
        writer.String(activity ? ("pictures/" + entry.slug + ".png").c_str() : "");
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// An absent or empty option gives the fallback. Otherwise one to three digits are accepted, so
// "012" is 12 while "-1" and "1000" are refused; the length limit also keeps stoi from
// overflowing.
bool readCount(const content::Arguments& arguments, const char* key, int fallback, int& count) {
    const std::string text = arguments.get(key);
    count = fallback;
    if (text.empty()) return true;
    if (text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    count = std::stoi(text);
    return true;
}

} // namespace

// Returns 2 for bad arguments, 1 when loading or writing fails and 0 on success. A failed write
// stops the run at once and leaves the files already written.
int main(int argc, char** argv) {
    const content::Arguments arguments(argc, argv);
    const std::string out = arguments.get("out");
    int exitCount = 0, newCount = 0, hotCount = 0, activityCount = 0;
    if (!arguments.isValid() || out.empty() || arguments.get("font").empty() ||
        arguments.get("bold-font").empty() || !readCount(arguments, "exit", 8, exitCount) ||
        !readCount(arguments, "new", 4, newCount) || !readCount(arguments, "hot", 12, hotCount) ||
        !readCount(arguments, "activity", 3, activityCount)) {
        std::fprintf(stderr, "usage: catalogue_sample --out FOLDER --font REGULAR.ttf --bold-font BOLD.ttf "
                             "[--exit N] [--new N] [--hot N] [--activity N] [--stamp FILE]\n");
        return 2;
    }
    content::Fonts fonts;
    if (!fonts.load(arguments.get("font"), arguments.get("bold-font"))) return 1;
    content::PackWriter writer(out);
    // Pictures are made for every app, whatever the list lengths, and before the lists, so that a
    // new list does not name a picture still to be written.
    for (int app = 0; app < content::kAppIconCount; ++app) {
        const std::string slug = slugOf(content::getAppIconName(app));
        content::Canvas icon(256, 256, fonts);
        content::drawAppIcon(icon, app);
        content::Canvas banner(600, 300, fonts);
        content::drawAppBanner(banner, app);
        if (!writer.write("pictures/" + slug + ".png", icon.encodePng()) ||
            !writer.write("pictures/" + slug + "-banner.png", banner.encodePng()))
            return 1;
    }
    // The first argument is the starting app; entryAt wraps it, so 8 works however many apps there
    // are.
    if (!writer.write("appList-1.json", toBytes(listJson(0, exitCount, false))) ||
        !writer.write("appList-2.json", toBytes(listJson(8, newCount, false))) ||
        !writer.write("appList-5.json", toBytes(listJson(3, hotCount, false))) ||
        !writer.write("activityList.json", toBytes(listJson(5, activityCount, true))))
        return 1;
    std::printf("sample catalogue: %d files written, %d unchanged\n", writer.getWrittenCount(),
                writer.getUnchangedCount());
    // Touched last, so the stamp is renewed only when every write has succeeded.
    const std::string stamp = arguments.get("stamp");
    if (!stamp.empty() && !content::touchStamp(stamp)) return 1;
    return 0;
}
