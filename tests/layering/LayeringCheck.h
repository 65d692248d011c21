#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

// Where the trees are and what the framework's modules and the game's folders may include. Both tables have
// lines "module NAME: DEP DEP ..." and "group: NAME NAME ...".
struct Tree {
    std::filesystem::path framework; // holds fw/<module>/...
    std::filesystem::path game;
    std::filesystem::path host;
    std::filesystem::path moduleTable;
    // The game's folders; without it the game is only checked against host and test code.
    std::filesystem::path gameTable = {};
    // The host's rooms (its folders); without it the host is only checked against test code.
    std::filesystem::path hostTable = {};
};

// Every break of the layering, one line each: a framework file including a game or host header or a module
// it does not declare, a cycle in either table, a module or game folder missing from its table, a game file
// including a folder its folder does not declare, host or test code, a host file including test code, a host
// room (a folder of host/) including a room it does not declare or a file of the host's top, a cycle of host
// rooms or a room missing from their table. Quoted
// includes and angle-bracket includes of the project's own headers are checked alike. Empty when the trees
// are sound.
[[nodiscard]] std::vector<std::string> check(const Tree& tree);

} // namespace layering
