// Any bytes as the settings file: the store opens it (or moves it aside and starts afresh), reads, writes.
#include "FuzzSupport.h"

#include "fw/storage/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {
// Made once in LLVMFuzzerInitialize and kept for the whole process, so every input works in the
// same folder.
fw::testing::TemporaryDirectory* directory = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    directory = new fw::testing::TemporaryDirectory("fuzz-settings");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Clears what the previous input left, including anything moved aside, so that the store meets
    // this input's bytes alone.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory->path(), ignored))
        fs::remove_all(entry.path(), ignored);
    if (!fuzz::writeFile(directory->file(fw::SettingsStore::kFileName), data, size)) return 0;

    fw::SettingsStore& store = fw::SettingsStore::getInstance();
    if (store.open(directory->path().string())) {
        (void)store.getBoolForKey("music", true);
        (void)store.getIntegerForKey("coins", 7);
        (void)store.getFloatForKey("volume", 0.5f);
        (void)store.getStringForKey("name", "none");
        (void)store.hasKey("");
        // Only a write that reports success is held to its value. A store that refuses the write
        // passes; one that accepts it and reads back something else aborts, which the fuzzer
        // records as a crash.
        if (store.setStringForKey("fuzz", "written") && store.getStringForKey("fuzz") != "written") {
            std::fprintf(stderr, "a saved value reads back as \"%s\"\n",
                         store.getStringForKey("fuzz").c_str());
            std::abort();
        }
    }
    // The store is a singleton that outlives this call; closing it here lets the next input
    // replace the file.
    store.close();
    return 0;
}
