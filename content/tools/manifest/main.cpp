// Writes the manifest of the content pack: every file with its size and CRC-32, which the game checks at
// start. It runs after the other tools, over the pack they wrote.
#include "common/PackWriter.h"
#include "fw/io/PackManifest.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const content::Arguments arguments(argc, argv);
    const std::string pack = arguments.get("pack");
    if (!arguments.isValid() || pack.empty()) {
        std::fprintf(stderr, "usage: content_manifest --pack PACK [--out FILE] [--stamp FILE]\n");
        return 2;
    }
    std::string out = arguments.get("out");
    if (out.empty()) out = pack + "/" + fw::PackManifest::kFileName;

    std::string error;
    const std::optional<fw::PackManifest> manifest = fw::PackManifest::scan(pack, error);
    if (!manifest) {
        std::fprintf(stderr, "content: %s\n", error.c_str());
        return 1;
    }
    const std::string json = manifest->toJson();
    const std::vector<uint8_t> bytes(json.begin(), json.end());
    std::vector<uint8_t> existing;
    const bool unchanged = content::readFile(out, existing) && existing == bytes;
    if (!unchanged && !content::writeFile(out, bytes)) return 1;
    std::printf("manifest: %zu files, %s\n", manifest->getFiles().size(),
                unchanged ? "unchanged" : "written");
    const std::string stamp = arguments.get("stamp");
    if (!stamp.empty() && !content::touchStamp(stamp)) return 1;
    return 0;
}
