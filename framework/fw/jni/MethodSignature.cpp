/*
 * Turns a JNI descriptor into parameter types plus a return type, and checks call arguments
 * against them. parse() walks the text once: readType() consumes one type and moves the shared
 * position on, while parse() handles the parentheses and where a type may stand. A failure
 * anywhere gives no signature at all, so one that came from parse() is complete.
 */
#include "fw/jni/MethodSignature.h"

namespace fw::jni {

namespace {

constexpr const char* kStringDescriptor = "Ljava/lang/String;";

// Reads one type at `pos` and advances past it; empty on a malformed or unsupported type.
std::optional<ValueType> readType(const std::string& descriptor, std::size_t& pos, std::string& error) {
    const char code = descriptor[pos];
    switch (code) {
    case 'V':
        ++pos;
        return ValueType::Void;
    case 'Z':
        ++pos;
        return ValueType::Boolean;
    case 'I':
        ++pos;
        return ValueType::Int;
    case 'J':
        ++pos;
        return ValueType::Long;
    case 'F':
        ++pos;
        return ValueType::Float;
    case 'D':
        ++pos;
        return ValueType::Double;
    case 'L': {
        const std::size_t end = descriptor.find(';', pos);
        if (end == std::string::npos) {
            error = "unterminated class type";
            return std::nullopt;
        }
        // The name keeps its 'L' and ';'. In "(Ljava/lang/String;I)V" pos is 1 and end is 18, so
        // 18 characters are compared and pos moves to 19, the 'I'.
        const std::string name = descriptor.substr(pos, end + 1 - pos);
        if (name != kStringDescriptor) {
            error = "unsupported type " + name;
            return std::nullopt;
        }
        pos = end + 1;
        return ValueType::String;
    }
    case 'B':
    case 'C':
    case 'S':
    case '[':
        error = std::string("unsupported type '") + code + "'";
        return std::nullopt;
    default:
        error = std::string("bad type character '") + code + "'";
        return std::nullopt;
    }
}

} // namespace

std::optional<MethodSignature> MethodSignature::parse(const std::string& descriptor, std::string* error) {
    std::string why;
    auto fail = [&](std::string reason) -> std::optional<MethodSignature> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    // The shortest descriptor is "()V", three characters.
    if (descriptor.size() < 3 || descriptor.front() != '(') return fail("does not start with '('");

    MethodSignature signature;
    signature.m_descriptor = descriptor;
    std::size_t pos = 1;
    while (pos < descriptor.size() && descriptor[pos] != ')') {
        std::optional<ValueType> type = readType(descriptor, pos, why);
        if (!type) return fail(why);
        // readType() accepts 'V' wherever it stands, so its use as a parameter has to be refused
        // here.
        if (*type == ValueType::Void) return fail("void parameter");
        signature.m_parameters.push_back(*type);
    }
    if (pos >= descriptor.size()) return fail("missing ')'");
    ++pos;
    if (pos >= descriptor.size()) return fail("missing return type");
    std::optional<ValueType> result = readType(descriptor, pos, why);
    if (!result) return fail(why);
    // Exactly one result type may follow the ')': "()VI" stops at position 3 of 4 and is refused.
    if (pos != descriptor.size()) return fail("text after the return type");
    signature.m_returnType = *result;
    return signature;
}

std::string MethodSignature::checkArguments(const std::vector<Value>& arguments) const {
    // Equal counts keep the index into m_parameters in range in the loop below.
    if (arguments.size() != m_parameters.size()) {
        return std::to_string(arguments.size()) + " arguments given, " + std::to_string(m_parameters.size()) +
               " expected";
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Types must match exactly, with no widening: an int given for a 'J' parameter is a
        // mismatch. The position in the message counts from 1.
        if (arguments[i].getType() != m_parameters[i]) {
            return "argument " + std::to_string(i + 1) + " is " + getTypeName(arguments[i].getType()) + ", " +
                   getTypeName(m_parameters[i]) + " expected";
        }
    }
    return {};
}

} // namespace fw::jni
