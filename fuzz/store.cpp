// The progress store's file as found on disk, and optionally its journal, through the game's own
// load: opened as the game opens it, every saved value read into the game (each must land in its
// range), the level selects built from it, then a save and a clean close. An input "TDW1" +
// 4-byte little-endian length N + N bytes of store file + the journal; any other input is the
// store file alone.

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "BattleSupport.h"
#include "FuzzSupport.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "pine/Stage.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"
#include "screens/C_GuanQia_Chose.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startGame(fuzz::assets());
    // Nothing is drawn: the pictures' sizes are enough.
    pine::TextureCache::shared().setLazy(true);
    return 0;
}

namespace {

// The level selects do arithmetic on the saved progress (the strip's place, the boss plates):
// one of them a run, chosen by the input.
void showLevelSelect(std::size_t which) {
    constexpr std::pair<int, int> selects[] = {{2, 1}, {2, 3}, {1, 4}, {3, 5}};
    const auto [moShi, chapter] = selects[which % std::size(selects)];
    ALL_MoShi = moShi;
    ALL_ZhangJie_Num = chapter;
    pine::Stage& stage = pine::Stage::shared();
    stage.reset();
    stage.runWithScene(C_GuanQia_Chose::scene());
    stage.step();
    stage.reset();
}

}  // namespace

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

    pine::Store::openShared(path);
    C_SaveData::ALL_Init();
    C_SaveData::For_Each_Key([](const std::string& key, bool isBool, int value) {
        int lo = 0, hi = 1;
        FUZZ_CHECK(C_SaveData::Allowed_Range(key, lo, hi));
        FUZZ_CHECK(isBool || (value >= lo && value <= hi));
    });
    showLevelSelect(size);
    pine::Store& store = pine::Store::shared();
    const bool persistent = store.isPersistent();
    ALL_GuanQia_1 = std::min(ALL_GuanQia_1 + 1, ALL_ChapterLevel_Count);
    C_SaveData::Save_Now(ALL_GuanQia_1);
    const int saved = ALL_GuanQia_1;
    const std::map<std::string, long long> disk = store.readBack();
    const auto written = disk.find("ALL_GuanQia_1");
    FUZZ_CHECK(!persistent || (written != disk.end() && written->second == saved));
    pine::Store::closeShared();

    // Whatever the file was, a store opened afterwards is sound and holds what was saved.
    pine::Store again(path);
    FUZZ_CHECK(again.isPersistent());
    FUZZ_CHECK(again.getBool("ALL_First", false));
    FUZZ_CHECK(!persistent || again.getInt("ALL_GuanQia_1", -1) == saved);
    pine::Store::openShared({});
    return 0;
}
