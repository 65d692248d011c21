#pragma once

#include <string>

// `glimmerova preview`: loads layouts from the content pack the way the game places them, on a window of a
// given size, and writes what they show as a PNG (docs/content.md, "Looking at a layout"). The arguments are
// those after "preview". Returns the process's exit code.
int runLayoutPreview(int argc, char** argv, const std::string& defaultContent);

[[nodiscard]] const char* getLayoutPreviewUsage();
