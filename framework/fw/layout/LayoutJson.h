#pragma once

#include "fw/math/Color.h"
#include "fw/math/Vec2.h"

#include <rapidjson/document.h>

#include <limits>
#include <string>

namespace fw::layoutjson {

// What the layout readers share: reading the file and its typed values. Internal to fw/layout.
using Json = rapidjson::Value;

constexpr float kMaxFloat = std::numeric_limits<float>::max();

enum class Read { Absent, Ok, Bad };

[[nodiscard]] const Json* member(const Json& object, const char* key);

bool toFloat(const Json& value, float min, float max, float& out);
// A pair is [x, y]; each number at least `min`.
bool toPair(const Json& value, float min, Vec2& out);
// A scale is [sx, sy] or one number for both.
bool toScale(const Json& value, Vec2& out);

Read readFloat(const Json& object, const char* key, float& out, float min = -kMaxFloat,
               float max = kMaxFloat);
Read readInt(const Json& object, const char* key, int& out);
Read readBool(const Json& object, const char* key, bool& out);
Read readString(const Json& object, const char* key, std::string& out);
Read readPair(const Json& object, const char* key, Vec2& out, float min = -kMaxFloat);
Read readScale(const Json& object, const char* key, Vec2& out);
Read readColor(const Json& object, const char* key, Color3B& out);

// Reads the file and checks what every use of it needs; logs one line and yields false when it cannot.
bool readDocument(const std::string& file, rapidjson::Document& document);

} // namespace fw::layoutjson
