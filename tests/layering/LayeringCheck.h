#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

// Where the trees are and what the framework's modules may include. The module table has lines
// "module NAME: DEP DEP ..." and "group: NAME NAME ...".
struct Tree {
    std::filesystem::path framework; // holds fw/<module>/...
    std::filesystem::path game;
    std::filesystem::path host;
    std::filesystem::path moduleTable;
};

// Every break of the layering, one line each: a framework file including a game or host header or a module
// it does not declare, a cycle in the module table, a module folder missing from the table, a game file
// including host or test code, a host file including test code. Quoted includes and angle-bracket includes of
// the project's own headers are checked alike. Empty when the trees are sound.
[[nodiscard]] std::vector<std::string> check(const Tree& tree);

} // namespace layering
