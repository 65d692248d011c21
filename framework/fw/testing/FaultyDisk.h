#pragma once

namespace fw::testing {

// While it lives, every SQLite connection opened in the process goes through a file layer that can fail
// writes as a full or failing disk does: writes to files, growth of the shared-memory index of a WAL journal
// (which the real layer allocates by writing) and syncs. Connections opened before it are not affected.
// One at a time.
class FaultyDisk {
public:
    enum class Fault { None, Full, IoError };

    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Takes effect at once, on every connection opened through the layer; any thread.
    void setFault(Fault fault);
    [[nodiscard]] Fault getFault() const;
    // How many writes or syncs have been refused since the layer was installed.
    [[nodiscard]] int getRefusedCount() const;
};

} // namespace fw::testing
