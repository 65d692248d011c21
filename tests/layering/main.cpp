// Checks the include layering of the source trees; prints each break and exits 1 when there is one.
#include "LayeringCheck.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    layering::Tree tree;
    // Options come as pairs of name and value; the bound keeps argv[i + 1] inside the real
    // arguments.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--framework"))
            tree.framework = argv[i + 1];
        else if (!std::strcmp(argv[i], "--game"))
            tree.game = argv[i + 1];
        else if (!std::strcmp(argv[i], "--host"))
            tree.host = argv[i + 1];
        else if (!std::strcmp(argv[i], "--modules"))
            tree.moduleTable = argv[i + 1];
        else if (!std::strcmp(argv[i], "--game-modules"))
            tree.gameTable = argv[i + 1];
        else if (!std::strcmp(argv[i], "--host-rooms"))
            tree.hostTable = argv[i + 1];
        else {
            // Messages about the command line go to stderr with exit code 2, which keeps them
            // apart from layering problems, printed to stdout with exit code 1.
            std::fprintf(stderr, "layering_check: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // Only the framework and its table are required. An empty game or host path yields no files to
    // check, and an empty table path turns off the rules that depend on that table.
    if (tree.framework.empty() || tree.moduleTable.empty()) {
        std::fprintf(stderr, "usage: layering_check --framework DIR --modules FILE [--game DIR "
                             "[--game-modules FILE]] [--host DIR [--host-rooms FILE]]\n");
        return 2;
    }
    const std::vector<std::string> problems = layering::check(tree);
    for (const std::string& problem : problems)
        std::printf("%s\n", problem.c_str());
    if (!problems.empty()) std::printf("%zu layering problem(s)\n", problems.size());
    return problems.empty() ? 0 : 1;
}
