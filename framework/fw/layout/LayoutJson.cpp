/*
 * Loads a layout file into a JSON document and reads typed values from it with range checks.
 * readDocument() finds, reads, parses and checks the file, and the layout readers then pull values
 * out with the other functions. The read functions look up a key and tell an absent key from an
 * unusable value, so a caller can keep its default silently in one case and complain in the other.
 * The to functions convert a value already in hand. In both families the output is written only on
 * success.
 */
#include "fw/layout/LayoutJson.h"

#include "fw/base/Log.h"
#include "fw/io/FileUtils.h"

#include <rapidjson/error/en.h>

#include <cmath>

namespace fw::layoutjson {

namespace {
// Iterative parsing keeps a hostile nesting depth off the call stack.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
constexpr int kFormatVersion = 1;
} // namespace

// `object` must be a JSON object, as FindMember requires. The pointer refers into the document and
// is valid only while that value stays in place.
const Json* member(const Json& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool toFloat(const Json& value, float min, float max, float& out) {
    if (!value.IsNumber()) return false;
    double number = value.GetDouble();
    // The limits are compared in double, before narrowing, so 1e39 is refused rather than turned
    // into a float infinity.
    if (!std::isfinite(number) || number < min || number > max) return false;
    out = static_cast<float>(number);
    return true;
}

Read readFloat(const Json& object, const char* key, float& out, float min, float max) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    return toFloat(*value, min, max, out) ? Read::Ok : Read::Bad;
}

Read readInt(const Json& object, const char* key, int& out) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    // IsInt() holds only for whole numbers that fit 32 bits; 3.0 is parsed as a double and is
    // therefore Bad.
    if (!value->IsInt()) return Read::Bad;
    out = value->GetInt();
    return Read::Ok;
}

Read readBool(const Json& object, const char* key, bool& out) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    if (!value->IsBool()) return Read::Bad;
    out = value->GetBool();
    return Read::Ok;
}

Read readString(const Json& object, const char* key, std::string& out) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    if (!value->IsString()) return Read::Bad;
    out.assign(value->GetString(), value->GetStringLength());
    return Read::Ok;
}

bool toPair(const Json& value, float min, Vec2& out) {
    if (!value.IsArray() || value.Size() != 2) return false;
    // Both numbers go to temporaries first, so a bad y does not leave `out` with a new x.
    float x = 0.0f, y = 0.0f;
    if (!toFloat(value[0], min, kMaxFloat, x) || !toFloat(value[1], min, kMaxFloat, y)) return false;
    out = Vec2(x, y);
    return true;
}

Read readPair(const Json& object, const char* key, Vec2& out, float min) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    return toPair(*value, min, out) ? Read::Ok : Read::Bad;
}

bool toScale(const Json& value, Vec2& out) {
    float uniform = 0.0f;
    // A plain number applies to both axes: 2 becomes (2, 2). An array fails this test and is tried
    // as a pair.
    if (toFloat(value, -kMaxFloat, kMaxFloat, uniform)) {
        out = Vec2(uniform, uniform);
        return true;
    }
    return toPair(value, -kMaxFloat, out);
}

Read readScale(const Json& object, const char* key, Vec2& out) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    return toScale(*value, out) ? Read::Ok : Read::Bad;
}

Read readColor(const Json& object, const char* key, Color3B& out) {
    const Json* value = member(object, key);
    if (!value) return Read::Absent;
    if (!value->IsArray() || value->Size() != 3) return Read::Bad;
    float c[3];
    for (rapidjson::SizeType i = 0; i < 3; ++i)
        if (!toFloat((*value)[i], 0.0f, 255.0f, c[i])) return Read::Bad;
    // The range check above makes the casts fit a byte after rounding: 127.5 becomes 128, and 255
    // is the largest result.
    out = Color3B(static_cast<uint8_t>(std::lround(c[0])), static_cast<uint8_t>(std::lround(c[1])),
                  static_cast<uint8_t>(std::lround(c[2])));
    return Read::Ok;
}

bool readDocument(const std::string& file, rapidjson::Document& document) {
    const FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(file);
    if (path.empty()) {
        log("layout", "%s: cannot load: file not found", file.c_str());
        return false;
    }
    std::string text;
    if (!files.getContents(path, text)) {
        log("layout", "%s: cannot load: the file cannot be read", file.c_str());
        return false;
    }
    // This form of Parse copies the strings into the document, so `text` may go away when the
    // function returns.
    document.Parse<kParseFlags>(text.data(), text.size());
    if (document.HasParseError()) {
        log("layout", "%s: not valid JSON: %s (at byte %zu)", file.c_str(),
            rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
        return false;
    }
    // The root has to be an object before member() may be used on it, starting with the version
    // below.
    if (!document.IsObject()) {
        log("layout", "%s: malformed: the document must be a JSON object", file.c_str());
        return false;
    }
    // Starting from the known version lets a file without "version" pass. A Bad read leaves the
    // variable at that value too, hence the separate test for it.
    int version = kFormatVersion;
    Read read = readInt(document, "version", version);
    if (read == Read::Bad || version != kFormatVersion) {
        log("layout", "%s: unsupported format version (this reader knows version %d)", file.c_str(),
            kFormatVersion);
        return false;
    }
    return true;
}

} // namespace fw::layoutjson
