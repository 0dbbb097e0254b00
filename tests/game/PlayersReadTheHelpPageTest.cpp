// The autoplayers plan from the turret figures a player can read, and from nothing else: what
// they read of a real battle is what the help page over that battle prints, kind by kind.

#include <gtest/gtest.h>

#include "RealLevelsTest.h"

#include <cstddef>
#include <string>
#include <vector>

#include "autoplay/BattleView.h"
#include "battle/C_Fight.h"
#include "screens/GalleryLayer.h"

namespace {

struct PlayersRead : RealLevelsTest {};

}  // namespace

TEST_F(PlayersRead, TheFiguresTheHelpPagePrintsAndNothingElse) {
    ALL_MoShi = 2;
    ALL_ZhangJie_Num = 3;
    ALL_GuanQia_Num = 1;
    ALL_BatteryChouse_ID = {1, 2, 3, 0, 0, 0, 0, 0, 0};
    ALL_TheScene = 5;
    pine::Stage::shared().runWithScene(C_Fight::scene());
    for (int n = 0; n < 5; ++n) pine::Stage::shared().step();
    const C_Fight& fight = *C_Fight::GetFightThis();
    const BattleView view = BattleView::read(fight);
    ASSERT_TRUE(view.inBattle);

    GalleryLayer& help = *C_Fight::GetHelpLayer();
    help.Menu_Battery();
    ASSERT_EQ(view.kinds.size(),
              static_cast<std::size_t>(GalleryLayer::kPages[GalleryLayer::Section_Battery]) + 1);
    for (int k = 1; k <= GalleryLayer::kPages[GalleryLayer::Section_Battery]; ++k) {
        SCOPED_TRACE(k);
        const BattleView::Kind& kind = view.kinds[static_cast<std::size_t>(k)];
        const std::vector<std::string>& shown = help.Figures_Shown(GalleryLayer::Section_Battery, k);
        // Per level: level, damage, shots a second, range, [chance, time,] price.
        const std::size_t rows = kind.effect ? 7 : 5;
        ASSERT_EQ(shown.size(), 3 * rows) << "the page names an effect exactly when the player counts one";
        auto at = [&](int level, std::size_t row) {
            return shown[static_cast<std::size_t>(level - 1) * rows + row];
        };
        EXPECT_EQ(kind.price, std::stoi(at(1, rows - 1))) << "the build price";
        for (int level = 1; level <= 3; ++level) {
            const auto l = static_cast<std::size_t>(level);
            EXPECT_FLOAT_EQ(kind.fire[l], std::stof(at(level, 1)) * std::stof(at(level, 2))) << level;
            EXPECT_EQ(kind.reach[l], std::stof(at(level, 3))) << level;
            EXPECT_EQ(kind.upgradePrice[l], level < 3 ? std::stoi(at(level + 1, rows - 1)) : 0) << level;
        }
    }
}
