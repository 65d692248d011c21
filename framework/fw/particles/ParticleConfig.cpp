/*
 * Turns a JSON particle file into a ParticleConfig. load() finds and reads the file and passes its
 * text to parse(), which gives up only when the text is not JSON, is not an object or names
 * another format version. Problems with single values do not fail the file: KeyReader keeps the
 * default for a wrong type, clamps a number out of range and logs either case. The order of
 * reading matters where one value is derived from others, as the emission rate is from the
 * particle limit and the life.
 */
#include "fw/particles/ParticleConfig.h"

#include "fw/base/Log.h"
#include "fw/io/FileUtils.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

using Json = rapidjson::Value;

// Iterative parsing keeps a hostile nesting depth off the call stack.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
constexpr int kFormatVersion = 1;

// Reads the keys of one particle file, logging each value it cannot use.
class KeyReader {
public:
    // Keeps references to both arguments, so the document and the name must outlive the reader.
    KeyReader(const Json& object, const std::string& name) : m_object(object), m_name(name) {}

    [[nodiscard]] bool has(const char* key) const { return m_object.FindMember(key) != m_object.MemberEnd(); }

    // Absent: `out` unchanged. Not a number: logged, unchanged. Outside [min, max]: logged, clamped. Whether
    // `out` was set.
    bool number(const char* key, float& out, float min, float max) const {
        const Json* value = member(key);
        if (!value) return false;
        if (!value->IsNumber()) {
            wrongType(key, "a number");
            return false;
        }
        out = clamped(key, value->GetDouble(), min, max);
        return true;
    }

    // The value and its "...Variance" twin (which must not be negative).
    void varied(const char* key, float& value, float& variance, float min, float max) const {
        number(key, value, min, max);
        std::string twin = std::string(key) + "Variance";
        // The variance may be as wide as the whole range: for limits of -100 and 100 it can reach
        // 200.
        number(twin.c_str(), variance, 0.0f, max - min);
    }

    void integer(const char* key, int& out, int min, int max) const {
        const Json* value = member(key);
        if (!value) return;
        if (!value->IsNumber()) {
            wrongType(key, "an integer");
            return;
        }
        // Clamped before rounding, so the rounded value stays within the given limits. Fractions
        // are accepted, and halves round away from zero: 2.5 becomes 3.
        out = static_cast<int>(std::lround(clamped(key, value->GetDouble(), float(min), float(max))));
    }

    void pair(const char* key, Vec2& out, float min, float max) const {
        const Json* value = member(key);
        if (!value) return;
        // The order of the tests matters: size and elements may be asked for only once the value
        // is known to be an array.
        if (!value->IsArray() || value->Size() != 2 || !(*value)[0].IsNumber() || !(*value)[1].IsNumber()) {
            wrongType(key, "[x, y], numbers");
            return;
        }
        // One flag for both numbers, so that a pair gets a single log line even if both are
        // clamped.
        bool outside = false;
        out = Vec2(clampedQuietly((*value)[0].GetDouble(), min, max, outside),
                   clampedQuietly((*value)[1].GetDouble(), min, max, outside));
        if (outside) logClamped(key, min, max);
    }

    void color(const char* key, ParticleColor& out) const {
        const Json* value = member(key);
        if (!value) return;
        bool fits = value->IsArray() && value->Size() == 4;
        // `fits` in the loop condition keeps the indexing away from a value that is not an array
        // of four, and stops at the first element that is not a number.
        for (rapidjson::SizeType i = 0; fits && i < 4; ++i)
            fits = (*value)[i].IsNumber();
        if (!fits) {
            wrongType(key, "[r, g, b, a], numbers from 0 to 1");
            return;
        }
        const Json& c = *value;
        bool outside = false;
        out = ParticleColor{clampedQuietly(c[0].GetDouble(), 0.0f, 1.0f, outside),
                            clampedQuietly(c[1].GetDouble(), 0.0f, 1.0f, outside),
                            clampedQuietly(c[2].GetDouble(), 0.0f, 1.0f, outside),
                            clampedQuietly(c[3].GetDouble(), 0.0f, 1.0f, outside)};
        if (outside) logClamped(key, 0.0f, 1.0f);
    }

    void string(const char* key, std::string& out) const {
        const Json* value = member(key);
        if (!value) return;
        if (!value->IsString()) {
            wrongType(key, "a string");
            return;
        }
        // Copies by length, so a zero character inside the JSON string does not cut it short.
        out.assign(value->GetString(), value->GetStringLength());
    }

private:
    // The pointer leads into the document and is valid as long as the document is. Null means the
    // key is absent, which the readers treat as "keep the default" without logging.
    [[nodiscard]] const Json* member(const char* key) const {
        auto it = m_object.FindMember(key);
        return it == m_object.MemberEnd() ? nullptr : &it->value;
    }

    void wrongType(const char* key, const char* expected) const {
        log("particles", "%s: \"%s\" must be %s; default kept", m_name.c_str(), key, expected);
    }

    // Sets `outside` but does not reset it, so one flag can collect the outcome of several calls.
    static float clampedQuietly(double value, float min, float max, bool& outside) {
        if (value >= min && value <= max) return static_cast<float>(value);
        outside = true;
        return value < min ? min : max;
    }

    void logClamped(const char* key, float min, float max) const {
        log("particles", "%s: \"%s\" has values outside [%g, %g]; clamped", m_name.c_str(), key, double(min),
            double(max));
    }

    float clamped(const char* key, double value, float min, float max) const {
        if (value >= min && value <= max) return static_cast<float>(value);
        float result = value < min ? min : max;
        log("particles", "%s: \"%s\" %g is outside [%g, %g]; clamped to %g", m_name.c_str(), key, value,
            double(min), double(max), double(result));
        return result;
    }

    const Json& m_object;
    const std::string& m_name;
};

} // namespace

std::optional<ParticleConfig> ParticleConfig::parse(const std::string& text, const std::string& name,
                                                    std::string& error) {
    rapidjson::Document document;
    document.Parse<kParseFlags>(text.data(), text.size());
    if (document.HasParseError()) {
        error = name + ": not valid JSON: " + rapidjson::GetParseError_En(document.GetParseError()) +
                " (at byte " + std::to_string(document.GetErrorOffset()) + ")";
        return std::nullopt;
    }
    if (!document.IsObject()) {
        error = name + ": malformed: the document must be a JSON object";
        return std::nullopt;
    }
    auto version = document.FindMember("version");
    // A file without a version is accepted. The number must be written as an integer: 1 passes,
    // 1.0 is refused.
    if (version != document.MemberEnd() &&
        !(version->value.IsInt() && version->value.GetInt() == kFormatVersion)) {
        error = name + ": unsupported format version (this reader knows version " +
                std::to_string(kFormatVersion) + ")";
        return std::nullopt;
    }

    const KeyReader read(document, name);
    ParticleConfig config;
    constexpr float big = kMaxMagnitude;
    read.string("texture", config.texture);
    read.integer("maxParticles", config.maxParticles, 0, kMaxParticlesLimit);
    read.varied("life", config.life, config.lifeVariance, 0.0f, kMaxLife);
    // Asks whether the key exists rather than whether number() succeeded, so a rate of the wrong
    // type keeps the default instead of being derived. Without the key, the rate is the one that
    // about fills the particle limit: 100 particles with a life of 2 give 50. A life of 0 gives 0
    // and avoids the division.
    if (read.has("emissionRate"))
        read.number("emissionRate", config.emissionRate, 0.0f, kMaxEmissionRate);
    else
        config.emissionRate =
            config.life > 0.0f ? std::min(float(config.maxParticles) / config.life, kMaxEmissionRate) : 0.0f;
    read.number("duration", config.duration, -big, big);
    // Brings negative durations down to one value, so -0.5 and -20 both become -1.
    if (config.duration < 0.0f) config.duration = -1.0f;

    read.varied("startSize", config.startSize, config.startSizeVariance, 0.0f, kMaxSize);
    float endSize = config.endSize;
    // The lower limit is the marker itself, so a number below it is clamped to kSameAsStart and
    // not to 0.
    read.number("endSize", endSize, kSameAsStart, kMaxSize);
    // Catches what lies between the marker and 0: -0.5 is neither a size nor the marker and
    // becomes 0.
    if (endSize != kSameAsStart && endSize < 0.0f) {
        log("particles", "%s: \"endSize\" must be -1 or at least 0; clamped to 0", name.c_str());
        endSize = 0.0f;
    }
    config.endSize = endSize;
    // Read on its own because varied() would count the marker as part of the size range and allow
    // too large a variance.
    read.number("endSizeVariance", config.endSizeVariance, 0.0f, kMaxSize);

    read.color("startColor", config.startColor);
    read.color("startColorVariance", config.startColorVariance);
    read.color("endColor", config.endColor);
    read.color("endColorVariance", config.endColorVariance);

    read.varied("speed", config.speed, config.speedVariance, -big, big);
    read.varied("angle", config.angle, config.angleVariance, -big, big);
    read.pair("gravity", config.gravity, -big, big);
    read.pair("positionVariance", config.positionVariance, 0.0f, big);
    read.varied("startSpin", config.startSpin, config.startSpinVariance, -big, big);
    float endSpin = 0.0f;
    // Assigned only when a usable number was read, so that a missing or mistyped key leaves the
    // config's own default and not the local 0.
    if (read.number("endSpin", endSpin, -big, big)) config.endSpin = endSpin;
    // The same width varied() would allow for limits of -big and big.
    read.number("endSpinVariance", config.endSpinVariance, 0.0f, 2.0f * big);
    read.varied("radialAcceleration", config.radialAcceleration, config.radialAccelerationVariance, -big,
                big);
    read.varied("tangentialAcceleration", config.tangentialAcceleration,
                config.tangentialAccelerationVariance, -big, big);

    // "grouped" is taken as another word for "relative". For "free" and unknown words nothing is
    // assigned, so the result then rests on the default in ParticleConfig.
    std::string positionType = "free";
    read.string("positionType", positionType);
    if (positionType == "relative" || positionType == "grouped")
        config.positionType = ParticlePositionType::Relative;
    else if (positionType != "free")
        log("particles", "%s: \"positionType\" must be \"free\", \"relative\" or \"grouped\"; \"free\" kept",
            name.c_str());
    return config;
}

// `error` is set on each path that returns nothing. Messages use the file name as the caller gave
// it, not the resolved path.
std::optional<ParticleConfig> ParticleConfig::load(const std::string& file, std::string& error) {
    if (file.empty()) {
        error = "no particle file named";
        return std::nullopt;
    }
    const FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(file);
    if (path.empty()) {
        error = file + ": cannot load: file not found";
        return std::nullopt;
    }
    std::string text;
    if (!files.getContents(path, text)) {
        error = file + ": cannot load: the file cannot be read";
        return std::nullopt;
    }
    return parse(text, file, error);
}

} // namespace fw
