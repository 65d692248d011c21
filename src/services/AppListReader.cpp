/*
 * Turns the bytes of a catalogue answer into a bounded list of entries, and takes width and height
 * out of a picture's header without touching its pixels. read() goes from the document to
 * data.apps and returns at the first step that does not fit, with the reason in problem. Once
 * inside the array it no longer gives up: faults are counted by kind and the counts are joined
 * into the same string after the loop. A non-empty problem can therefore come together with usable
 * entries.
 */
#include "services/AppListReader.h"

#include <rapidjson/document.h>
#include <algorithm>
#include <rapidjson/error/en.h>

namespace {

// Refuses space, control characters, DEL and every byte of a multi-byte UTF-8 character. Empty
// text passes, so the callers test the length as well.
bool isPlainAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

bool startsWith(const std::string& text, const char* prefix) {
    // With a start position of 0, rfind can match only at index 0, so the rest of the text is not
    // searched.
    return text.rfind(prefix, 0) == 0;
}

// A string member, or empty when absent, not a string or longer than any name or URL should be.
std::string stringMember(const rapidjson::Value& object, const char* name) {
    // FindMember copes with an absent key, whereas operator[] on a const Value asserts that it
    // exists.
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) return {};
    if (member->value.GetStringLength() > AppListReader::kMaxTextLength) return {};
    // The explicit length keeps a string holding an escaped zero character whole; the pointer
    // alone would end it there.
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

std::string pictureMember(const rapidjson::Value& object, const char* name, std::size_t& refused) {
    std::string url = stringMember(object, name);
    // A URL that is absent or too long is already empty here and goes back uncounted; refused
    // rises just for one that was given and failed the check.
    if (url.empty() || AppListReader::isAllowedPictureUrl(url)) return url;
    ++refused;
    return {};
}

void addProblem(std::string& problem, const std::string& text) {
    if (!problem.empty()) problem += "; ";
    problem += text;
}

// The first byte is the most significant: 0x01 0x02 gives 1, then 1 * 256 + 2 = 258. The caller
// must have checked that count bytes exist, and count may be at most 4.
uint32_t bigEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

} // namespace

AppListReader::Result AppListReader::read(const uint8_t* data, std::size_t size) {
    Result result;
    rapidjson::Document document;
    document.Parse(reinterpret_cast<const char*>(data), size);
    if (document.HasParseError()) {
        result.problem = std::string("not JSON (") + rapidjson::GetParseError_En(document.GetParseError()) +
                         " at byte " + std::to_string(document.GetErrorOffset()) + ")";
        return result;
    }
    if (!document.IsObject()) {
        result.problem = "not a JSON object";
        return result;
    }
    const auto dataMember = document.FindMember("data");
    if (dataMember == document.MemberEnd() || !dataMember->value.IsObject()) {
        result.problem = "no \"data\" object";
        return result;
    }
    const auto appsMember = dataMember->value.FindMember("apps");
    if (appsMember == dataMember->value.MemberEnd() || !appsMember->value.IsArray()) {
        result.problem = "no \"data\".\"apps\" array";
        return result;
    }
    std::size_t skipped = 0;
    std::size_t dropped = 0;
    std::size_t refusedLinks = 0;
    std::size_t refusedPictures = 0;
    for (const rapidjson::Value& element : appsMember->value.GetArray()) {
        // This test comes before the limit, so a non-object after the last kept entry still counts
        // as skipped, not as dropped.
        if (!element.IsObject()) {
            ++skipped;
            continue;
        }
        // The loop runs on once the list is full, just to count: 130 objects give 100 entries and
        // 30 dropped.
        if (result.apps.size() == kMaxEntries) {
            ++dropped;
            continue;
        }
        APP_TYPE app;
        const auto id = element.FindMember("app_id");
        // IsInt() holds only for integers that fit 32 bits, so 3000000000, 1.5 and "7" leave the
        // id at 0.
        if (id != element.MemberEnd() && id->value.IsInt()) app.id = id->value.GetInt();
        app.name = stringMember(element, "app_name");
        app.link = stringMember(element, "app_link");
        // A refused link costs the entry its link, not its place in the list.
        if (!app.link.empty() && !isAllowedLink(app.link)) {
            app.link.clear();
            ++refusedLinks;
        }
        app.image = pictureMember(element, "app_image", refusedPictures);
        app.image1 = pictureMember(element, "ac_image1", refusedPictures);
        app.image2 = pictureMember(element, "ac_image2", refusedPictures);
        result.apps.push_back(std::move(app));
    }
    if (skipped > 0) addProblem(result.problem, std::to_string(skipped) + " entries that are not objects skipped");
    if (dropped > 0)
        addProblem(result.problem,
                   std::to_string(dropped) + " entries past the first " + std::to_string(kMaxEntries) + " dropped");
    if (refusedLinks > 0)
        addProblem(result.problem, std::to_string(refusedLinks) + " links that are not https:// or market:// left out");
    if (refusedPictures > 0)
        addProblem(result.problem, std::to_string(refusedPictures) + " picture URLs that are not http(s) left out");
    return result;
}

bool AppListReader::isAllowedLink(const std::string& link) {
    // The prefixes are 8 and 9 characters long, so at least one character must follow them. The
    // comparison respects case: a scheme in capitals is refused.
    return link.size() <= kMaxLinkLength && isPlainAscii(link) &&
           ((startsWith(link, "https://") && link.size() > 8) || (startsWith(link, "market://") && link.size() > 9));
}

bool AppListReader::isAllowedPictureUrl(const std::string& url) {
    return url.size() <= kMaxLinkLength && isPlainAscii(url) &&
           ((startsWith(url, "https://") && url.size() > 8) || (startsWith(url, "http://") && url.size() > 7));
}

std::optional<AppListReader::PictureSize> AppListReader::readPictureSize(const uint8_t* data, std::size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A PNG has 8 signature bytes, a 4-byte chunk length, the type IHDR at 12, the width at 16 and
    // the height at 20, hence the 24 bytes needed. The mask clears the top bit so that the cast to
    // int cannot turn negative.
    if (size >= 24 && std::equal(kPng, kPng + 8, data) && std::equal(data + 12, data + 16, "IHDR"))
        return PictureSize{static_cast<int>(bigEndian(data + 16, 4) & 0x7fffffff),
                           static_cast<int>(bigEndian(data + 20, 4) & 0x7fffffff)};
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8) return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xff) return std::nullopt;
        const uint8_t marker = data[at + 1];
        // 0xff may be repeated as padding before a marker, so move on by one byte and look again.
        if (marker == 0xff) {
            ++at;
            continue;
        }
        // These markers stand alone, with no length field after them.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker. A segment at 2 with length 16
        // ends at 2 + 2 + 16 = 20; a value under 2 is impossible.
        const std::size_t length = bigEndian(data + at + 2, 2);
        if (length < 2) return std::nullopt;
        // Within 0xc0 to 0xcf, the three excluded markers are not frame headers and carry no
        // picture size.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // A frame header holds marker, length and one precision byte, then the height at
            // offset 5 and the width at 7, so it needs 9 bytes.
            if (at + 9 > size) return std::nullopt;
            return PictureSize{static_cast<int>(bigEndian(data + at + 7, 2)),
                               static_cast<int>(bigEndian(data + at + 5, 2))};
        }
        // This may step past the end of the data; the loop condition then ends the search with no
        // result.
        at += 2 + length;
    }
    return std::nullopt;
}
