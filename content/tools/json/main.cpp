// Checks a layout or particle source and puts it into the pack unchanged: the sources are already in the
// pack's JSON formats (docs/layout-format.md, docs/particle-format.md), so a mistake fails the build here
// rather than at run time.
#include "common/PackWriter.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdio>
#include <filesystem>

namespace {

bool checkLayout(const rapidjson::Document& document, const std::string& source) {
    // HasMember has to come first, since RapidJSON's operator[] asserts when the member is
    // missing.
    if (!document.HasMember("root") || !document["root"].IsObject()) {
        std::fprintf(stderr, "%s: a layout needs a \"root\" object\n", source.c_str());
        return false;
    }
    if (document.HasMember("canvas")) {
        const auto& canvas = document["canvas"];
        // The order matters: the array test guards Size, and the size test guards the two indexes.
        // [1280, 720] passes, while [1280] stops at the size test before canvas[1] is read.
        if (!canvas.IsArray() || canvas.Size() != 2 || !canvas[0].IsNumber() || !canvas[1].IsNumber()) {
            std::fprintf(stderr, "%s: \"canvas\" must be [width, height]\n", source.c_str());
            return false;
        }
    }
    return true;
}

// Tests the type alone: an empty string passes, and the named picture is not looked for.
bool checkParticle(const rapidjson::Document& document, const std::string& source) {
    if (!document.HasMember("texture") || !document["texture"].IsString()) {
        std::fprintf(stderr, "%s: a particle file needs a \"texture\" string\n", source.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const content::Arguments arguments(argc, argv);
    const std::string kind = arguments.get("kind");
    const std::string source = arguments.get("in");
    const std::string output = arguments.get("out");
    // A missing --kind reads as an empty string and so ends here too. Exit code 2 marks a wrong
    // call, 1 a source or file that failed.
    if (!arguments.isValid() || source.empty() || output.empty() ||
        (kind != "layout" && kind != "particle")) {
        std::fprintf(stderr, "usage: content_json --kind layout|particle --in SOURCE --out FILE\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (!content::readFile(source, bytes)) {
        std::fprintf(stderr, "%s: cannot read\n", source.c_str());
        return 1;
    }
    rapidjson::Document document;
    // The length is passed because the vector has no terminating zero.
    document.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (document.HasParseError()) {
        std::fprintf(stderr, "%s: %s at byte %zu\n", source.c_str(),
                     rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
        return 1;
    }
    // HasMember may be called on objects only, so a top-level array must be turned away before the
    // version test and the two check functions.
    if (!document.IsObject()) {
        std::fprintf(stderr, "%s: the document must be an object\n", source.c_str());
        return 1;
    }
    // The version may be left out. 1.0 is refused as well, since RapidJSON stores it as a double
    // and IsInt is then false.
    if (document.HasMember("version") &&
        !(document["version"].IsInt() && document["version"].GetInt() == 1)) {
        std::fprintf(stderr, "%s: \"version\" must be 1\n", source.c_str());
        return 1;
    }
    const bool valid = kind == "layout" ? checkLayout(document, source) : checkParticle(document, source);
    if (!valid) return 1;

    std::vector<uint8_t> existing;
    // Compares the raw bytes, so an edit to white space alone still counts as a change and is
    // written.
    if (content::readFile(output, existing) && existing == bytes) {
        // Unchanged bytes: touch it anyway so the build sees it as newer than its source.
        std::error_code error;
        std::filesystem::last_write_time(output, std::filesystem::file_time_type::clock::now(), error);
        return error ? 1 : 0;
    }
    return content::writeFile(output, bytes) ? 0 : 1;
}
