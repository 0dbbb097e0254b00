// The progress store's file as found on disk, and optionally its journal: opened, read, written
// and closed cleanly. An input "TDW1" + 4-byte little-endian length N + N bytes of store file +
// the journal; any other input is the store file alone.

#include <cstring>

#include "FuzzSupport.h"
#include "pine/Log.h"
#include "pine/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view file = fuzz::text(data, size);
    std::string_view journal;
    if (size >= 8 && std::memcmp(data, "TDW1", 4) == 0) {
        const std::size_t n = std::size_t{data[4]} | std::size_t{data[5]} << 8 | std::size_t{data[6]} << 16 |
                              std::size_t{data[7]} << 24;
        file = fuzz::text(data + 8, std::min(n, size - 8));
        journal = fuzz::text(data + 8 + file.size(), size - 8 - file.size());
    }
    const std::filesystem::path folder = fuzz::scratch() / "save";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    const std::filesystem::path path = folder / "progress.sqlite";
    fuzz::write(path, file);
    if (!journal.empty()) fuzz::write(folder / "progress.sqlite-wal", journal);
    {
        pine::Store store(path);
        const int level = store.getInt("ALL_GuanQia_1", 0);
        store.setInt("ALL_GuanQia_1", level + (level < 100 ? 1 : 0));
        store.setBool("ALL_First", true);
        const bool saved = store.flush();
        FUZZ_CHECK(!saved || store.isPersistent());
        store.closeCleanly();
    }
    // Whatever the file was, a store opened afterwards is sound and holds what was saved.
    pine::Store again(path);
    FUZZ_CHECK(again.isPersistent());
    FUZZ_CHECK(again.getBool("ALL_First", false));
    return 0;
}
