/*
 * Puts a forwarding layer in front of SQLite's default file layer and makes chosen operations fail
 * on demand. The constructor registers the layer as the default, so layerOpen() receives later
 * opens and places the real file object behind its own. SQLite then calls the methods in
 * g_methods, which consult the current fault where a disk could refuse and otherwise pass the call
 * to the real file. The fault, the refusal count and both layer descriptions are process-wide,
 * which is why only one FaultyDisk can exist at a time.
 */
#include "fw/testing/FaultyDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace fw::testing {

namespace {

// Atomic because setFault() may run on one thread while SQLite does file work on another. The
// fault is held as an int and cast back by currentFault().
std::atomic<int> g_fault{0};
std::atomic<int> g_refused{0};
// The default layer found by the constructor; the forwarding functions need it set before SQLite
// can call them.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_layer;

// The layer's file: ours in front, the real layer's file right behind it in the same allocation.
struct LayerFile {
    // Must stay the first member: SQLite passes a pointer to it, and the casts back to LayerFile
    // rely on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;
    // Regions of the shared-memory index this connection has mapped; a new one must be allocated.
    int mappedRegions;
};

FaultyDisk::Fault currentFault() {
    return static_cast<FaultyDisk::Fault>(g_fault.load());
}

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<LayerFile*>(file)->real;
}

// Counts the refusal and picks its code: Full gives SQLITE_FULL whatever the caller passed, while
// IoError gives the caller's code, such as SQLITE_IOERR_WRITE.
int refuse(int ioErrorCode) {
    ++g_refused;
    return currentFault() == FaultyDisk::Fault::Full ? SQLITE_FULL : ioErrorCode;
}

int layerClose(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int layerRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}
int layerWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // Either fault stops the write before the real layer sees it, so a refused write leaves no
    // partial data in the file.
    if (currentFault() != FaultyDisk::Fault::None) return refuse(SQLITE_IOERR_WRITE);
    return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
}
int layerTruncate(sqlite3_file* file, sqlite3_int64 size) {
    // Passes under every fault, so a journal can still be cut short while writes are refused.
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}
int layerSync(sqlite3_file* file, int flags) {
    // Only IoError fails a sync; under Full, data that was already accepted can still be flushed.
    if (currentFault() == FaultyDisk::Fault::IoError) return refuse(SQLITE_IOERR_FSYNC);
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}
int layerFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}
int layerLock(sqlite3_file* file, int level) {
    return realOf(file)->pMethods->xLock(realOf(file), level);
}
int layerUnlock(sqlite3_file* file, int level) {
    return realOf(file)->pMethods->xUnlock(realOf(file), level);
}
int layerCheckReservedLock(sqlite3_file* file, int* reserved) {
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), reserved);
}
int layerFileControl(sqlite3_file* file, int op, void* argument) {
    return realOf(file)->pMethods->xFileControl(realOf(file), op, argument);
}
int layerSectorSize(sqlite3_file* file) {
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}
int layerDeviceCharacteristics(sqlite3_file* file) {
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}
int layerShmMap(sqlite3_file* file, int region, int regionSize, int extend, void volatile** memory) {
    auto* layer = reinterpret_cast<LayerFile*>(file);
    // The real layer allocates a region it has not mapped by writing into the file: a full disk refuses.
    if (extend && region >= layer->mappedRegions && currentFault() != FaultyDisk::Fault::None) {
        *memory = nullptr;
        // Counted here and not through refuse(), because Full must also return the shared-memory
        // code instead of SQLITE_FULL.
        ++g_refused;
        return SQLITE_IOERR_SHMSIZE;
    }
    int result = layer->real->pMethods->xShmMap(layer->real, region, regionSize, extend, memory);
    // Regions are numbered from 0, so after region 0 is mapped the count is 1 and region 1 is the
    // next new one. A successful call may still give null memory when extend is 0 and the region
    // does not exist; that must not count as mapped.
    if (result == SQLITE_OK && *memory && region >= layer->mappedRegions) layer->mappedRegions = region + 1;
    return result;
}
int layerShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, count, flags);
}
void layerShmBarrier(sqlite3_file* file) {
    realOf(file)->pMethods->xShmBarrier(realOf(file));
}
int layerShmUnmap(sqlite3_file* file, int deleteFlag) {
    // After an unmap every region counts as new again, so mapping region 0 with extend set can be
    // refused once more.
    reinterpret_cast<LayerFile*>(file)->mappedRegions = 0;
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}
int layerFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer) {
    return realOf(file)->pMethods->xFetch(realOf(file), offset, amount, pointer);
}
int layerUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    return realOf(file)->pMethods->xUnfetch(realOf(file), offset, pointer);
}

// The leading 3 is the interface version, which tells SQLite that the shared-memory and fetch
// entries are present. The entries are positional and must keep the order of sqlite3_io_methods.
const sqlite3_io_methods g_methods = {
    3,
    layerClose,
    layerRead,
    layerWrite,
    layerTruncate,
    layerSync,
    layerFileSize,
    layerLock,
    layerUnlock,
    layerCheckReservedLock,
    layerFileControl,
    layerSectorSize,
    layerDeviceCharacteristics,
    layerShmMap,
    layerShmLock,
    layerShmBarrier,
    layerShmUnmap,
    layerFetch,
    layerUnfetch,
};

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* layer = reinterpret_cast<LayerFile*>(file);
    // One past the LayerFile is where the real file object starts; the constructor makes szOsFile
    // large enough for both.
    layer->real = reinterpret_cast<sqlite3_file*>(layer + 1);
    layer->mappedRegions = 0;
    // Zeroed so that pMethods reads as null if the real open fails before setting it; the check
    // after the open depends on this.
    std::memset(layer->real, 0, static_cast<std::size_t>(g_real->szOsFile));
    int result = g_real->xOpen(g_real, name, layer->real, flags, outFlags);
    // Without real methods SQLite calls no method on the file, not even close.
    layer->base.pMethods = layer->real->pMethods ? &g_methods : nullptr;
    return result;
}
int layerDelete(sqlite3_vfs*, const char* name, int syncDirectory) {
    return g_real->xDelete(g_real, name, syncDirectory);
}
int layerAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    return g_real->xAccess(g_real, name, flags, result);
}
int layerFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
void* layerDlOpen(sqlite3_vfs*, const char* name) {
    return g_real->xDlOpen(g_real, name);
}
void layerDlError(sqlite3_vfs*, int size, char* message) {
    g_real->xDlError(g_real, size, message);
}
void (*layerDlSym(sqlite3_vfs*, void* library, const char* symbol))(void) {
    return g_real->xDlSym(g_real, library, symbol);
}
void layerDlClose(sqlite3_vfs*, void* library) {
    g_real->xDlClose(g_real, library);
}
int layerRandomness(sqlite3_vfs*, int size, char* out) {
    return g_real->xRandomness(g_real, size, out);
}
int layerSleep(sqlite3_vfs*, int microseconds) {
    return g_real->xSleep(g_real, microseconds);
}
int layerCurrentTime(sqlite3_vfs*, double* now) {
    return g_real->xCurrentTime(g_real, now);
}
int layerGetLastError(sqlite3_vfs*, int size, char* out) {
    // This entry may be null in the real layer, in which case 0 is returned and the buffer is left
    // untouched.
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}
int layerCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return g_real->xCurrentTimeInt64(g_real, now);
}

} // namespace

FaultyDisk::FaultyDisk() {
    sqlite3_initialize();
    // Must come before the registration below: afterwards the default would be this layer itself,
    // and each forwarded call would recurse without end.
    g_real = sqlite3_vfs_find(nullptr);
    g_fault = 0;
    g_refused = 0;
    g_layer = sqlite3_vfs{};
    // Version 2 adds xCurrentTimeInt64 to the base entries; the system-call entries of version 3
    // stay null and are not announced.
    g_layer.iVersion = 2;
    // SQLite allocates this many bytes for each file. With a 24-byte LayerFile and a real file of
    // 120 bytes, for example, it is 144.
    g_layer.szOsFile = static_cast<int>(sizeof(LayerFile)) + g_real->szOsFile;
    g_layer.mxPathname = g_real->mxPathname;
    g_layer.zName = "fw-faulty-disk";
    g_layer.xOpen = layerOpen;
    g_layer.xDelete = layerDelete;
    g_layer.xAccess = layerAccess;
    g_layer.xFullPathname = layerFullPathname;
    g_layer.xDlOpen = layerDlOpen;
    g_layer.xDlError = layerDlError;
    g_layer.xDlSym = layerDlSym;
    g_layer.xDlClose = layerDlClose;
    g_layer.xRandomness = layerRandomness;
    g_layer.xSleep = layerSleep;
    g_layer.xCurrentTime = layerCurrentTime;
    g_layer.xGetLastError = layerGetLastError;
    g_layer.xCurrentTimeInt64 = layerCurrentTimeInt64;
    // The 1 makes the layer the default, so opens that name no layer, as in
    // SqliteDatabase::open(), go through it.
    sqlite3_vfs_register(&g_layer, 1);
}

FaultyDisk::~FaultyDisk() {
    // Connections still open keep calling the layer's methods after it is unregistered, so the
    // fault is cleared to let their writes through again.
    g_fault = 0;
    sqlite3_vfs_unregister(&g_layer);
}

void FaultyDisk::setFault(Fault fault) {
    g_fault = static_cast<int>(fault);
}

FaultyDisk::Fault FaultyDisk::getFault() const {
    return currentFault();
}

// Includes refused growth of the shared-memory index as well as writes and syncs; changing the
// fault does not reset it.
int FaultyDisk::getRefusedCount() const {
    return g_refused.load();
}

} // namespace fw::testing
