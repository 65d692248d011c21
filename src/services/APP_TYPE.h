#pragma once

#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"

#include <cstdint>
#include <string>

// One promoted app of the catalogue. Copies share the decoded pictures.
struct APP_TYPE {
    // "app_id"; 0 when absent or not an integer.
    int32_t id = 0;
    std::string name;
    // Handed to the host to open; empty unless an https:// or market:// link of sane length.
    std::string link;
    // Picture URLs: empty unless http(s).
    std::string image;
    std::string image2;
    std::string image1;
    // The download of `image` (exit, new and hot lists); null until it arrives.
    fw::RefPtr<fw::Image> icon;
    // The download of `image1` (activity list); null until it arrives.
    fw::RefPtr<fw::Image> activity;
};
