#pragma once

#include "services/APP_TYPE.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Reads the catalogue's bytes without trusting them: a list body into its entries, and the size a picture
// claims before it is decoded. Pure functions of their input.
class AppListReader {
public:
    static constexpr std::size_t kMaxEntries = 100;
    static constexpr std::size_t kMaxLinkLength = 2048;
    static constexpr std::size_t kMaxTextLength = 2048;
    // The lists need 4 levels of arrays and objects; the rest is room for members the game does not read.
    static constexpr std::size_t kMaxDepth = 32;

    struct Result {
        std::vector<APP_TYPE> apps;
        // Why the body gave no entries, or what was dropped from it; empty when everything was read.
        std::string problem;
    };

    // The entries of {"data": {"apps": [{...}, ...]}}, in order, pictures null. A body that is not JSON, is
    // nested deeper than kMaxDepth or is not of this shape gives none; an element that is not an object is
    // skipped; a member of the wrong type or a text that is not UTF-8 reads as empty (0 for "app_id"); links
    // and picture URLs that may not be used read as empty; entries past kMaxEntries are dropped. Parses
    // without recursion, so any body is safe on a small thread stack.
    [[nodiscard]] static Result read(const uint8_t* data, std::size_t size);

    // https:// or market://, printable ASCII without spaces, at most kMaxLinkLength bytes.
    [[nodiscard]] static bool isAllowedLink(const std::string& link);
    // http:// or https://, printable ASCII without spaces, at most kMaxLinkLength bytes.
    [[nodiscard]] static bool isAllowedPictureUrl(const std::string& url);

    struct PictureSize {
        int width = 0;
        int height = 0;
    };
    // The size a PNG or JPEG header gives, or nothing for bytes that are neither (or too short to tell).
    [[nodiscard]] static std::optional<PictureSize> readPictureSize(const uint8_t* data, std::size_t size);
};
