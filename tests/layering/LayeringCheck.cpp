/*
 * Compares the include lines of the framework, game and host sources with what dependency tables
 * allow, and returns one text line for each break. check() reads each table, searches it for
 * cycles and then walks the tree that the table governs, so the problems of a table come before
 * those of its sources. The steps append to one shared `problems` vector and carry on after a
 * break, which lets a single run show them together. A table that was not given or could not be
 * opened keeps `read` false, and the game and host steps then leave out their folder rules.
 */
#include "LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace layering {

namespace {

struct ModuleTable {
    // The keys are the declared modules, so "module base:" still adds a key, with an empty set. A
    // name that appears only as a dependency gets no key and counts as undeclared.
    std::map<std::string, std::set<std::string>> deps;
    std::map<std::string, std::string> groupOf; // module -> the group's first member
    // Tells a table that was opened from one that is absent. Malformed lines do not reset it.
    bool read = false;
};

// Splits at any whitespace, so repeated blanks and a trailing carriage return vanish, and a blank
// line gives an empty list.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

ModuleTable readTable(const fs::path& path, std::vector<std::string>& problems) {
    ModuleTable table;
    std::ifstream in(path);
    if (!in) {
        problems.push_back("cannot read the module table " + path.string());
        return table;
    }
    table.read = true;
    std::string line;
    // Blank lines are counted too, so the number in a message matches the line in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (words(line).empty()) continue;
        // The first colon divides the line. Without one both halves stay empty, and the line ends
        // up in the error branch below.
        const std::size_t colon = line.find(':');
        const std::vector<std::string> head =
            colon == std::string::npos ? std::vector<std::string>{} : words(line.substr(0, colon));
        const std::vector<std::string> rest =
            colon == std::string::npos ? std::vector<std::string>{} : words(line.substr(colon + 1));
        if (head.size() == 2 && head[0] == "module") {
            // Inserting rather than assigning lets several lines for one module add up.
            table.deps[head[1]].insert(rest.begin(), rest.end());
        } else if (head.size() == 1 && head[0] == "group" && !rest.empty()) {
            // The first member stands for the whole group: "group: base scene" maps both base and
            // scene to "base". A later group line that names a member again replaces its entry.
            for (const std::string& member : rest)
                table.groupOf[member] = rest.front();
        } else {
            problems.push_back(path.string() + ":" + std::to_string(number) + ": not a module line: " + line);
        }
    }
    return table;
}

// A module in no group is its own representative, so callers can compare two results without
// asking whether a group exists.
std::string groupOf(const ModuleTable& table, const std::string& module) {
    auto it = table.groupOf.find(module);
    return it == table.groupOf.end() ? module : it->second;
}

// Cycles between groups (a group counts as one node): each reported once, as the path that closes it.
void findCycles(const ModuleTable& table, const std::string& label, std::vector<std::string>& problems) {
    // Ordered containers make the walk, and so the text of a reported cycle, the same on each run.
    std::map<std::string, std::set<std::string>> graph;
    for (const auto& [module, deps] : table.deps) {
        graph[groupOf(table, module)];
        for (const std::string& dep : deps) {
            const std::string from = groupOf(table, module), to = groupOf(table, dep);
            // Edges inside a group are dropped, because its members may include each other. With
            // base and scene in one group, base -> scene -> base leaves no edge at all.
            if (from != to) graph[from].insert(to);
        }
    }
    // None has to stay the first value: `mark[...]` creates missing entries value-initialised,
    // which yields it.
    enum class Mark { None, Open, Done };
    std::map<std::string, Mark> mark;
    std::vector<std::string> stack;
    // Depth-first walk. The Open nodes are those on `stack`, the path from the start to the
    // current node, so an edge to an Open node closes a cycle. It is a std::function because the
    // lambda has to call itself.
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        mark[node] = Mark::Open;
        stack.push_back(node);
        // The lookup may add a node for a dependency that has no line of its own. Inserting into a
        // std::map leaves iterators and references valid, so the loops already running over
        // `graph` can go on.
        for (const std::string& next : graph[node]) {
            if (mark[next] == Mark::Open) {
                std::string cycle;
                // Only the part of the path from `next` onwards belongs to the cycle. With the
                // stack director, scene, base and an edge from base to scene, the text is "scene
                // -> base -> scene".
                for (auto it = std::find(stack.begin(), stack.end(), next); it != stack.end(); ++it)
                    cycle += *it + " -> ";
                problems.push_back(label + " cycle: " + cycle + next);
            } else if (mark[next] == Mark::None) {
                visit(next);
            }
        }
        stack.pop_back();
        // A Done node is not entered again, so a cycle reachable from several starting nodes is
        // not reported once for each of them.
        mark[node] = Mark::Done;
    };
    for (const auto& entry : graph)
        if (mark[entry.first] == Mark::None) visit(entry.first);
}

// extension() gives only the last suffix, so a name such as "Config.h.in" is accepted through
// ".in". The comparison is case-sensitive.
bool isSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".in";
}

struct Include {
    int line;
    // The path as written, without its quotes or angle brackets.
    std::string name;
    bool angled = false;
};

bool isProjectHeader(const Tree& tree, const std::string& name) {
    std::error_code error;
    // An empty root is skipped, since joining it with the name would search the working directory
    // instead. The overload with `error` makes a failed lookup count as "no" rather than throw.
    for (const fs::path& root : {tree.framework, tree.game, tree.host})
        if (!root.empty() && fs::is_regular_file(root / name, error)) return true;
    return false;
}

// The file's includes: every quoted one, and the angle-bracket ones that name a header of the project (the
// others are the system's and the libraries').
std::vector<Include> includes(const Tree& tree, const fs::path& file) {
    // Group 1 holds a quoted name and group 2 an angled one. The raw string needs its own
    // delimiter because the pattern itself contains a parenthesis followed by a quote. Conditions
    // are not evaluated, so an include under #if counts as well.
    static const std::regex pattern(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, pattern)) continue;
        if (match[1].matched)
            out.push_back({number, match[1].str()});
        else if (isProjectHeader(tree, match[2].str()))
            out.push_back({number, match[2].str(), true});
    }
    return out;
}

std::vector<fs::path> sourcesUnder(const fs::path& root) {
    std::vector<fs::path> out;
    std::error_code error;
    // An empty or missing root gives no files, which is how a run without a game or host passes
    // over those checks.
    if (!fs::is_directory(root, error)) return out;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::end(it);
         it.increment(error))
        if (it->is_regular_file() && isSource(it->path())) out.push_back(it->path());
    // The order of directory iteration is unspecified; sorting keeps the reports stable between
    // runs and machines.
    std::sort(out.begin(), out.end());
    return out;
}

// Gives the place in the form "path:2: <fw/director/Director.h>", with the delimiters the source
// line uses and forward slashes on every platform.
std::string where(const fs::path& file, const Include& include) {
    const char* open = include.angled ? "<" : "\"";
    const char* close = include.angled ? ">" : "\"";
    return file.generic_string() + ":" + std::to_string(include.line) + ": " + open + include.name + close;
}

// First matches the folders with the table, then the includes. Unlike the game and host checks,
// the include part also runs when the table could not be read; each include across modules is then
// undeclared.
void checkFramework(const Tree& tree, const ModuleTable& table, std::vector<std::string>& problems) {
    const fs::path fw = tree.framework / "fw";
    std::error_code error;
    for (auto it = fs::directory_iterator(fw, error); !error && it != fs::end(it); it.increment(error)) {
        if (!it->is_directory()) continue;
        const std::string module = it->path().filename().string();
        if (table.read && !table.deps.count(module))
            problems.push_back("framework module \"" + module + "\" is missing from the module table");
    }
    for (const fs::path& file : sourcesUnder(fw)) {
        // The first part of the path below fw/ is the module: scene/Node.h belongs to "scene".
        const std::string module = fs::relative(file, fw).begin()->string();
        for (const Include& include : includes(tree, file)) {
            const bool framed = include.name.rfind("fw/", 0) == 0;
            // The name must both start with "fw/" and exist in the framework, so a bare "Node.h"
            // next to the file is refused too. System headers do not get here, since includes()
            // leaves them out.
            if (!framed || !fs::is_regular_file(tree.framework / include.name)) {
                problems.push_back(where(file, include) +
                                   ": a framework file includes only framework headers, as "
                                   "\"fw/<module>/<File>.h\"");
                continue;
            }
            // Dropping the three characters of "fw/" turns "fw/director/Director.h" into
            // "director/Director.h", whose first part is the target module.
            const std::string target = fs::path(include.name.substr(3)).begin()->string();
            if (target == module || groupOf(table, target) == groupOf(table, module)) continue;
            auto deps = table.deps.find(module);
            // Only direct declarations count. If director declares scene and scene declares base,
            // director still has to declare base before it includes it.
            if (deps == table.deps.end() || !deps->second.count(target))
                problems.push_back(where(file, include) + ": module \"" + module + "\" does not declare \"" +
                                   target + "\"");
        }
    }
}

// Each folder right under `root` that `table` does not know, as "KIND "NAME" is missing from TABLE_NAME".
void findUndeclaredFolders(const fs::path& root, const ModuleTable& table, const std::string& kind,
                           const std::string& tableName, std::vector<std::string>& problems) {
    std::error_code error;
    if (!table.read) return;
    // A missing or empty root sets `error`, so the loop body does not run.
    for (auto it = fs::directory_iterator(root, error); !error && it != fs::end(it); it.increment(error))
        if (it->is_directory() && !table.deps.count(it->path().filename().string()))
            problems.push_back(kind + " \"" + it->path().filename().string() + "\" is missing from " +
                               tableName);
}

// The folder of `root` a file lies in; "" for a file right in `root`.
std::string folderOf(const fs::path& root, const fs::path& file) {
    // "frame/ZelkData.h" has a second part and gives "frame"; "main.cpp" has just one and gives
    // "". Deeper files still count for their topmost folder.
    const fs::path relative = fs::relative(file, root);
    return std::next(relative.begin()) == relative.end() ? "" : relative.begin()->string();
}

// Whether `from` may include `to`: itself, a member of its group, or a folder it declares.
bool mayInclude(const ModuleTable& table, const std::string& from, const std::string& to) {
    if (to == from || groupOf(table, to) == groupOf(table, from)) return true;
    auto deps = table.deps.find(from);
    return deps != table.deps.end() && deps->second.count(to);
}

// What a game include names: the game folder of its header, or "" for a header outside the game.
std::string gameFolderOf(const Tree& tree, const fs::path& file, const std::string& folder,
                         const Include& include) {
    std::error_code error;
    // The game's root is searched before the file's own folder, so "frame/ZelkData.h" means the
    // folder frame whichever file includes it.
    if (fs::is_regular_file(tree.game / include.name, error)) {
        const fs::path first = *fs::path(include.name).begin();
        // For a header right in the root the first part is the file name itself, not a folder.
        if (fs::is_directory(tree.game / first, error)) return first.string();
    }
    // A header beside the file belongs to the same folder: "HomeView.h" in scenes/HomeView.cpp
    // gives "scenes".
    if (fs::is_regular_file(file.parent_path() / include.name, error)) return folder;
    return "";
}

void checkGame(const Tree& tree, const ModuleTable& table, std::vector<std::string>& problems) {
    std::error_code error;
    findUndeclaredFolders(tree.game, table, "game folder", "the game's module table", problems);
    for (const fs::path& file : sourcesUnder(tree.game)) {
        const std::string folder = folderOf(tree.game, file);
        for (const Include& include : includes(tree, file)) {
            // Has to come before the general "fw/" test, which would let these names through. The
            // prefix alone decides, so a quoted header need not exist.
            if (include.name.rfind("fw/testing/", 0) == 0) {
                problems.push_back(where(file, include) + ": the game does not include test code");
                continue;
            }
            if (include.name.rfind("fw/", 0) == 0) continue;
            const std::string target = gameFolderOf(tree, file, folder, include);
            if (target.empty()) {
                // The host is searched only after the game has not claimed the name, so a header
                // found in both counts as the game's.
                if (!tree.host.empty() && fs::exists(tree.host / include.name, error))
                    problems.push_back(where(file, include) + ": the game does not include host headers");
                continue;
            }
            if (table.read && !mayInclude(table, folder, target))
                problems.push_back(where(file, include) + ": game folder \"" + folder +
                                   "\" does not declare \"" + target + "\"");
        }
    }
}

// What a host include names: the room of its header ("" for the host's top), or nothing for a header outside
// the host.
std::optional<std::string> hostRoomOf(const Tree& tree, const fs::path& file, const std::string& room,
                                      const Include& include) {
    std::error_code error;
    const fs::path name(include.name);
    // A bare name is looked up beside the file first, so a room's own header wins over one of the
    // same name in the host's top.
    if (!name.has_parent_path() && fs::is_regular_file(file.parent_path() / name, error)) return room;
    if (!fs::is_regular_file(tree.host / name, error)) return std::nullopt;
    const fs::path first = *name.begin();
    // "window/WindowAds.h" gives "window", while "HostBridge.h" gives "", which checkHost() treats
    // as the top. That differs from nullopt, which stands for a header that is not the host's.
    return name.has_parent_path() && fs::is_directory(tree.host / first, error) ? first.string()
                                                                                : std::string();
}

// The desktop host ships to players: it links no test code either. Its rooms include only themselves and the
// rooms they declare; the top (main.cpp and what picks a room) knows them all.
void checkHost(const Tree& tree, const ModuleTable& table, std::vector<std::string>& problems) {
    findUndeclaredFolders(tree.host, table, "host room", "the host's room table", problems);
    for (const fs::path& file : sourcesUnder(tree.host)) {
        const std::string room = folderOf(tree.host, file);
        for (const Include& include : includes(tree, file)) {
            // Stands before the table test because it holds for the top as well, and also without
            // a room table.
            if (include.name.rfind("fw/testing/", 0) == 0) {
                problems.push_back(where(file, include) + ": the host does not include test code");
                continue;
            }
            if (!table.read || room.empty()) continue;
            const std::optional<std::string> target = hostRoomOf(tree, file, room, include);
            // Headers of the framework, the game and the libraries are open to every room.
            if (!target) continue;
            if (target->empty())
                problems.push_back(where(file, include) + ": host room \"" + room +
                                   "\" includes the host's top, which picks the rooms");
            else if (!mayInclude(table, room, *target))
                problems.push_back(where(file, include) + ": host room \"" + room + "\" does not declare \"" +
                                   *target + "\"");
        }
    }
}

} // namespace

std::vector<std::string> check(const Tree& tree) {
    std::vector<std::string> problems;
    const ModuleTable table = readTable(tree.moduleTable, problems);
    findCycles(table, "module", problems);
    // Left as it is when no path is given: `read` stays false, and checkGame() then looks only for
    // host and test code.
    ModuleTable gameTable;
    if (!tree.gameTable.empty()) {
        gameTable = readTable(tree.gameTable, problems);
        findCycles(gameTable, "game folder", problems);
    }
    checkFramework(tree, table, problems);
    checkGame(tree, gameTable, problems);
    ModuleTable hostTable;
    if (!tree.hostTable.empty()) {
        hostTable = readTable(tree.hostTable, problems);
        findCycles(hostTable, "host room", problems);
    }
    checkHost(tree, hostTable, problems);
    return problems;
}

} // namespace layering
