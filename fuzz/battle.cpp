// A whole battle on a mutated level file: the game's own tables, the level file from the input,
// the first level the file names (or level 1), a few turrets, then twelve seconds of play. A
// level the game refuses (it could not end) is not started, as the level select does; one it
// starts must be able to end: it has waves, and once its monsters are out they walk (a battle
// standing still is a fault as much as a crash).

#include <algorithm>
#include <charconv>
#include <map>

#include "BattleSupport.h"
#include "FuzzSupport.h"
#include "battle/BattleSetup.h"
#include "battle/C_Fight.h"
#include "battle/C_Monster.h"
#include "common/AllGlobals.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "data/Level_Check.h"
#include "pine/Assets.h"
#include "pine/Stage.h"
#include "pine/StateHash.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"

namespace {

// The ID of the first level in the file, so that a mutation elsewhere keeps the same level.
int firstLevel(std::string_view text) {
    const auto at = text.find("<GuanQia ID=\"");
    int id = 1;
    if (at != std::string_view::npos) {
        const char* from = text.data() + at + 13;
        std::from_chars(from, text.data() + text.size(), id);
    }
    return id >= 1 && id <= 15 ? id : 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Pictures stay missing (placeholders): the battle's rules are what is under test.
    for (const char* table :
         {"Battery.xml", "Bullets.xml", "Buff.xml", "Monster.xml", "HiddenBarriers.xml", "Grid.xml"}) {
        std::error_code ec;
        std::filesystem::create_directories(fuzz::scratch() / "XML");
        std::filesystem::copy_file(fuzz::assets() / "XML" / table, fuzz::scratch() / "XML" / table,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    fuzz::startGame(fuzz::scratch());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    fuzz::write(fuzz::scratch() / "XML" / "Scene.xml", text);
    ALL_GuanQia_1 = 5;  // no first-play lesson
    ALL_PropKard_NewUser = true;
    ALL_BatteryOpen_Num = Battery_Kinds;
    ALL_BatteryChouse_ID = {1, 2, 3, 4, 5, 6, 0, 0, 0};
    ALL_TheScene = 5;
    ALL_MoShi = 2;
    ALL_ZhangJie_Num = 1;
    ALL_GuanQia_Num = firstLevel(text);
    if (!Level_Check::Fault(ALL_MoShi, ALL_ZhangJie_Num, ALL_GuanQia_Num).empty()) return 0;

    pine::Stage& stage = pine::Stage::shared();
    stage.reset();
    stage.runWithScene(C_Fight::scene());
    stage.step();
    if (C_Fight* fight = BattleSetup::Fight()) {
        // The battle's dice from the input: a crash found replays from the saved file alone.
        BattleSetup::Random(*fight).Seed(pine::StateHash::fnv(pine::StateHash::kStart, text));
        // Turrets on the first free cells, and one far off the grid.
        int placed = 0;
        for (int c = 0; c < Map_Columns && placed < 4; ++c)
            for (int r = 0; r < Map_Rows && placed < 4; ++r) {
                const auto& cell = fight->Map().Cell(c, r);
                if (!cell.Map_True || !cell.Empty_True || cell.Prop_True || cell.Battery_True) continue;
                BattleSetup::Map(*fight).ADD_Battery(1 + placed * 3, C_Battle_Map::Cell_Centre(c, r),
                                                     1 + placed % 3, true);
                ++placed;
            }
        BattleSetup::Map(*fight).ADD_Battery(2, {3.0e9f, 3.0e9f}, 1, true);
    }
    // Once out, a monster walks unless an effect holds it: one that stands two seconds without
    // being held would stand for ever, and its wave would never end.
    std::map<int, pine::Vec2> seen;
    for (int step = 1; step <= 12 * 60 && !stage.isEndRequested(); ++step) {
        stage.step();
        const C_Fight* fight = BattleSetup::Fight();
        if (!fight || fight->State().Is_Over() || step % 120 != 0) continue;
        FUZZ_CHECK(fight->State().All_BoCi() >= 1);
        std::map<int, pine::Vec2> now;
        for (const auto& monster : fight->World().Monsters()) {
            // Without speed it never arrives, and the monsters behind it are never let out.
            FUZZ_CHECK(monster->Monster_Speed > 0.0f);
            const pine::Sprite* picture = monster->Monster_Sprite.get();
            if (!picture || !monster->Is_Active() || monster->Move_Stopped) continue;
            now[monster->Monster_Num] = picture->position();
            const auto was = seen.find(monster->Monster_Num);
            FUZZ_CHECK(was == seen.end() || !(was->second == picture->position()));
        }
        seen = std::move(now);
    }
    stage.reset();
    pine::TextureCache::shared().pump();
    return 0;
}
