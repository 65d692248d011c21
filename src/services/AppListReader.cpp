/*
 * Turns a downloaded list body into catalogue entries and reads picture dimensions from raw header
 * bytes. A list body first passes through the depth-capped parser, then the shape checks down to
 * the "apps" array, then the member readers, which blank an unusable value and mostly count it in
 * a shared tally. That tally ends up in the problem text, so a result can hold both entries and a
 * problem. No state outlives a call.
 */
#include "services/AppListReader.h"

#include "fw/base/Utf8.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>

namespace {

// Iterative parsing keeps a hostile nesting depth off the call stack; the strings are checked one by one, so
// that one bad name costs only itself.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

// Hands the parser's events to the document, refusing arrays and objects nested deeper than the cap, so that
// a body of a million brackets costs neither stack nor a document of that depth.
class DepthCappedHandler {
public:
    explicit DepthCappedHandler(rapidjson::Document& document) : m_document(document) {}

    bool Null() { return m_document.Null(); }
    bool Bool(bool value) { return m_document.Bool(value); }
    bool Int(int value) { return m_document.Int(value); }
    bool Uint(unsigned value) { return m_document.Uint(value); }
    bool Int64(int64_t value) { return m_document.Int64(value); }
    bool Uint64(uint64_t value) { return m_document.Uint64(value); }
    bool Double(double value) { return m_document.Double(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return m_document.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return m_document.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return m_document.Key(text, length, copy);
    }
    bool StartObject() { return enter() && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        // Matches the increment in enter, so siblings do not add up and only real nesting counts.
        --m_depth;
        return m_document.EndObject(members);
    }
    bool StartArray() { return enter() && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --m_depth;
        return m_document.EndArray(elements);
    }

    [[nodiscard]] bool isTooDeep() const { return m_tooDeep; }

private:
    // Counts the level being opened before comparing: with a cap of 32, the 32nd nested bracket
    // passes and the 33rd is refused. Returning false makes the reader stop, so no later event
    // resets the flag.
    bool enter() {
        m_tooDeep = ++m_depth > AppListReader::kMaxDepth;
        return !m_tooDeep;
    }

    rapidjson::Document& m_document;
    std::size_t m_depth = 0;
    bool m_tooDeep = false;
};

// The reader reports a refusal by the handler only as a general termination error, so the depth
// flag travels beside it.
struct ParseOutcome {
    rapidjson::ParseResult result;
    bool tooDeep = false;
};

// Populate takes over the parsed root only when the generator returns true; after an error the
// document stays null, and the caller has to look at the outcome first.
ParseOutcome parse(const uint8_t* data, std::size_t size, rapidjson::Document& document) {
    ParseOutcome outcome;
    // The stream is bounded by the size, so the body needs no terminating zero.
    rapidjson::MemoryStream bytes(reinterpret_cast<const char*>(data), size);
    // This wrapper skips a UTF-8 byte order mark at the start, which the parser would otherwise
    // report as an error.
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
    auto generate = [&](rapidjson::Document& target) {
        DepthCappedHandler handler(target);
        rapidjson::Reader reader;
        outcome.result = reader.Parse<kParseFlags>(stream, handler);
        outcome.tooDeep = handler.isTooDeep();
        return !outcome.result.IsError();
    };
    document.Populate(generate);
    return outcome;
}

bool isUtf8(const char* text, std::size_t length) {
    return fw::decodeUtf8(std::string(text, length)).invalidSequences == 0;
}

// Refuses the space, control characters including a zero byte, DEL and every non-ASCII byte. An
// empty text passes, so callers also have to check for a prefix.
bool isPlainAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

// Searching backwards from position 0 can match only at the start, so the rest of a long text is
// not scanned.
bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// What was left out of an entry, counted for the one log line of the list.
struct Refusals {
    std::size_t notUtf8 = 0;
    std::size_t links = 0;
    std::size_t pictures = 0;
};

// A string member, or empty when absent, not a string, longer than any name or URL should be, or not UTF-8
// (which could be neither drawn nor logged).
std::string stringMember(const rapidjson::Value& object, const char* name, Refusals& refusals) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) return {};
    const rapidjson::Value& value = member->value;
    // Tested before the UTF-8 check, which copies and decodes the text. A text that is too long
    // reads as empty without being counted, unlike one with bad UTF-8.
    if (value.GetStringLength() > AppListReader::kMaxTextLength) return {};
    if (!isUtf8(value.GetString(), value.GetStringLength())) {
        ++refusals.notUtf8;
        return {};
    }
    // The length is passed on because a JSON string may contain a zero character, at which a plain
    // C string would end.
    return std::string(value.GetString(), value.GetStringLength());
}

std::string pictureMember(const rapidjson::Value& object, const char* name, Refusals& refusals) {
    std::string url = stringMember(object, name, refusals);
    // An empty text is returned uncounted: it was absent or already dealt with by stringMember, so
    // it is no picture refusal.
    if (url.empty() || AppListReader::isAllowedPictureUrl(url)) return url;
    ++refusals.pictures;
    return {};
}

void addProblem(std::string& problem, const std::string& text) {
    if (!problem.empty()) problem += "; ";
    problem += text;
}

// Puts the first byte highest: the two bytes 0x01 0x2c give 1 * 256 + 44 = 300. More than four
// bytes would push the first ones out of the result.
uint32_t bigEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

AppListReader::Result AppListReader::read(const uint8_t* data, std::size_t size) {
    Result result;
    rapidjson::Document document;
    const ParseOutcome parsed = parse(data, size, document);
    // Has to come before the general error check, since a refused depth is a parse error too and
    // would be reported as "not JSON".
    if (parsed.tooDeep) {
        result.problem = "not read: nested deeper than " + std::to_string(kMaxDepth) + " at byte " +
                         std::to_string(parsed.result.Offset());
        return result;
    }
    if (parsed.result.IsError()) {
        result.problem = std::string("not JSON (") + rapidjson::GetParseError_En(parsed.result.Code()) +
                         " at byte " + std::to_string(parsed.result.Offset()) + ")";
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
    Refusals refusals;
    for (const rapidjson::Value& element : appsMember->value.GetArray()) {
        if (!element.IsObject()) {
            ++skipped;
            continue;
        }
        // Past the cap the loop goes on only to count. With 130 objects and 2 numbers in the
        // array, 100 entries are kept, 30 dropped and 2 skipped.
        if (result.apps.size() == kMaxEntries) {
            ++dropped;
            continue;
        }
        APP_TYPE app;
        const auto id = element.FindMember("app_id");
        // IsInt holds only for whole numbers that fit 32 bits, so 1.5, "7" or 3000000000 leave the
        // id at 0.
        if (id != element.MemberEnd() && id->value.IsInt()) app.id = id->value.GetInt();
        app.name = stringMember(element, "app_name", refusals);
        app.link = stringMember(element, "app_link", refusals);
        if (!app.link.empty() && !isAllowedLink(app.link)) {
            app.link.clear();
            ++refusals.links;
        }
        app.image = pictureMember(element, "app_image", refusals);
        app.image1 = pictureMember(element, "ac_image1", refusals);
        app.image2 = pictureMember(element, "ac_image2", refusals);
        // An entry is kept even when all its members read as empty, so users of the list have to
        // cope with empty names, links and URLs.
        result.apps.push_back(std::move(app));
    }
    if (skipped > 0)
        addProblem(result.problem, std::to_string(skipped) + " entries that are not objects skipped");
    if (dropped > 0)
        addProblem(result.problem, std::to_string(dropped) + " entries past the first " +
                                       std::to_string(kMaxEntries) + " dropped");
    if (refusals.notUtf8 > 0)
        addProblem(result.problem, std::to_string(refusals.notUtf8) + " texts that are not UTF-8 left out");
    if (refusals.links > 0)
        addProblem(result.problem,
                   std::to_string(refusals.links) + " links that are not https:// or market:// left out");
    if (refusals.pictures > 0)
        addProblem(result.problem,
                   std::to_string(refusals.pictures) + " picture URLs that are not http(s) left out");
    return result;
}

bool AppListReader::isAllowedLink(const std::string& link) {
    return link.size() <= kMaxLinkLength && isPlainAscii(link) &&
           ((startsWith(link, "https://") && link.size() > 8) ||
            (startsWith(link, "market://") && link.size() > 9));
}

bool AppListReader::isAllowedPictureUrl(const std::string& url) {
    return url.size() <= kMaxLinkLength && isPlainAscii(url) &&
           ((startsWith(url, "https://") && url.size() > 8) ||
            (startsWith(url, "http://") && url.size() > 7));
}

// A PNG has its size at a fixed place; in a JPEG the segments are walked until a frame header
// turns up. Nothing is decoded, and the size is only what the header claims.
std::optional<AppListReader::PictureSize> AppListReader::readPictureSize(const uint8_t* data,
                                                                         std::size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the signature (8), the chunk length (4), "IHDR" (4), the width (4) and the
    // height (4). The size test comes first, so shorter data is not read past its end.
    if (size >= 24 && std::equal(kPng, kPng + 8, data) && std::equal(data + 12, data + 16, "IHDR"))
        return PictureSize{static_cast<int>(bigEndian(data + 16, 4) & 0x7fffffff),
                           static_cast<int>(bigEndian(data + 20, 4) & 0x7fffffff)};
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8) return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xff) return std::nullopt;
        const uint8_t marker = data[at + 1];
        // A marker may be preceded by extra 0xff fill bytes, so step one byte and take the second
        // 0xff as the possible start.
        if (marker == 0xff) {
            ++at;
            continue;
        }
        // These markers stand alone with no length field; reading one would take the following
        // bytes for a length.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {
            at += 2;
            continue;
        }
        const std::size_t length = bigEndian(data + at + 2, 2);
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2) return std::nullopt;
        // Frame headers lie in 0xc0 to 0xcf, except for 0xc4 (Huffman tables), 0xc8 (reserved) and
        // 0xcc (arithmetic coding conditioning).
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Marker (2), length (2), precision (1), height (2) and width (2) make 9 bytes. The
            // height comes before the width, hence offset 7 for the width.
            if (at + 9 > size) return std::nullopt;
            return PictureSize{static_cast<int>(bigEndian(data + at + 7, 2)),
                               static_cast<int>(bigEndian(data + at + 5, 2))};
        }
        // Two marker bytes plus the length: a segment at 2 with length 16 leads to 20. Each step
        // moves forward, so the loop ends.
        at += 2 + length;
    }
    return std::nullopt;
}
