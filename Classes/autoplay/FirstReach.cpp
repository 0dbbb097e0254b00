#include "autoplay/FirstReach.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "battle/C_End_Window.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "data/C_XML_HiddenOpenLoad.h"

namespace {

constexpr int kNormalLevels = 12;  // an adventure chapter's levels before its hidden ones
constexpr int kBossChapter = 5;
// A player's judgement of the kinds, best first (by their figures in the turret table).
constexpr std::array<int, 12> kDamageOrder{16, 17, 15, 18, 9, 13, 7, 2, 11, 3, 10, 1};
// Together with kDamageOrder this names kinds 1 to 18 once each. A kind in neither list is never
// picked by loadout, even when owned.
constexpr std::array<int, 6> kSupportOrder{6, 5, 12, 8, 14, 4};

template <typename T, std::size_t N>
void Fill(std::array<T, N>& a, T value) {
    a.fill(value);
}

// Card numbers start at 1, so card 1 is index 0. Numbers out of range are ignored, and opening a
// card twice changes nothing.
void Open_Card(int card) {
    if (card < 1 || card > ALL_MonsterKard_Count) return;
    ALL_Monster_Open[static_cast<std::size_t>(card - 1)] = true;
}

// Counted from the flags rather than tallied while opening, so a card listed twice for a level
// still counts once.
int Count_Cards() {
    return static_cast<int>(std::count(ALL_Monster_Open.begin(), ALL_Monster_Open.end(), true));
}

}  // namespace

namespace FirstReach {

std::optional<std::string> write(int mode, int chapter, int level) {
    std::array<int, ALL_Chapter_Count> won{};  // normal levels won per chapter
    const bool adventure = mode == 2 && chapter >= 1 && chapter <= ALL_Chapter_Count && level >= 1 &&
                           level <= ALL_ChapterLevel_Count;
    const bool challenge = mode == 1 && chapter == 4 && level >= 1 && level <= ALL_TiaoZhan_Count;
    const bool boss = mode == 3 && chapter == kBossChapter && level >= 1 && level <= ALL_BOSS_Count;
    // Refused before the first global is written, so a bad level leaves the current progress as it
    // was.
    if (!adventure && !challenge && !boss)
        return "no level " + std::to_string(mode) + " " + std::to_string(chapter) + " " +
               std::to_string(level);

    // Cards opened by earlier play must go first, since the steps below only add cards.
    Fill(ALL_Monster_Open, false);
    int highestChapter = 1;
    if (adventure) {
        for (int c = 1; c < chapter; ++c) won[static_cast<std::size_t>(c - 1)] = kNormalLevels;
        // The count stops at the normal levels: level 7 gives 6 wins and level 14 gives 12. Level
        // 1-1 counts its own win.
        won[static_cast<std::size_t>(chapter - 1)] =
            chapter == 1 && level == 1 ? 1 : std::min(level - 1, kNormalLevels);
        highestChapter = chapter;
        for (int i = 1; i <= ALL_LS_Hiddens_XML.Get_OpenNum(chapter, level); ++i)
            Open_Card(ALL_LS_Hiddens_XML.Get_OpenNums(chapter, level, i));
    } else if (boss) {
        // For a boss level the unlock table's first number is the chapter to have reached and the
        // second the wins in it. Both are clamped because they serve as an array index and a level
        // count.
        const int c =
            std::clamp(ALL_LS_Hiddens_XML.Get_OpenNums(kBossChapter, level, 1), 1, ALL_Chapter_Count);
        for (int k = 1; k < c; ++k) won[static_cast<std::size_t>(k - 1)] = kNormalLevels;
        won[static_cast<std::size_t>(c - 1)] =
            std::clamp(ALL_LS_Hiddens_XML.Get_OpenNums(kBossChapter, level, 2), 0, kNormalLevels);
        highestChapter = c;
    } else {
        won.fill(kNormalLevels);
        highestChapter = ALL_Chapter_Count + 1;  // the challenge entry too
        for (int card = 1; card <= 20; ++card) Open_Card(card);
    }
    // Winning all 12 normal levels opens the next chapter. Chapter 2 at level 13 gives wins of 12,
    // 12 and 0, so the highest chapter becomes 3.
    for (int c = 1; c <= ALL_Chapter_Count; ++c)
        if (won[static_cast<std::size_t>(c - 1)] >= kNormalLevels)
            highestChapter = std::max(highestChapter, c + 1);

    ALL_First = true;
    ALL_ZhangJie = std::min(highestChapter, ALL_Chapter_Count + 1);
    ALL_GuanQia_1 = won[0];
    ALL_GuanQia_2 = won[1];
    ALL_GuanQia_3 = won[2];
    ALL_TiaoZhan_Open = challenge;
    ALL_GuanQia_TiaoZhan = challenge ? level - 1 : 0;
    ALL_Monster_OpenNum = Count_Cards();
    // The highest kind any won level unlocks counts, and each kind below it is then owned too,
    // since the saved value is a single number.
    int kinds = 2;  // a new player's two
    for (int c = 1; c <= ALL_Chapter_Count; ++c)
        for (int l = 1; l <= won[static_cast<std::size_t>(c - 1)]; ++l)
            kinds = std::max(kinds, C_End_Window::Battery_Open_Kind(c, l));
    ALL_BatteryOpen_Num = kinds;
    // The loadout lesson, on the first visit to the loadout, opens the third slot with the gift's
    // card.
    ALL_BatteryGrooveOpen_Num = 3;
    for (auto& row : ALL_GaunQia_DaoJuClear) Fill(row, false);
    for (int c = 0; c < ALL_Chapter_Count; ++c)
        for (int l = 0; l < ALL_ChapterLevel_Count; ++l)
            ALL_GuanQian_ChengJiu[static_cast<std::size_t>(c)][static_cast<std::size_t>(l)] =
                l < won[static_cast<std::size_t>(c)] ? 3 : 0;
    for (int l = 0; l < ALL_TiaoZhan_Count; ++l)
        ALL_TiaoZhan_ChengJiu[static_cast<std::size_t>(l)] = challenge && l < level - 1 ? 3 : 0;
    Fill(ALL_TiaoZhan_DaoJuClear, false);
    ALL_BOSS = 0;
    while (ALL_BOSS < ALL_BOSS_Count && ALL_LS_Hiddens_XML.Boss_IsOpen(ALL_BOSS + 1)) ++ALL_BOSS;
    // The level asked for has to be open even when the table's own conditions, counted up to the
    // first closed level, stop short of it.
    if (boss) ALL_BOSS = std::max(ALL_BOSS, level);
    for (int l = 0; l < ALL_BOSS_Count; ++l)
        ALL_BOSS_ChengJiu[static_cast<std::size_t>(l)] = boss && l < level - 1 ? 3 : 0;
    Fill(ALL_BOSS_DaoJuClear, false);
    ALL_ChaiQianKard_Num = ALL_KuoJianKard_Num = ALL_XiuFuKard_Num = ALL_MiMiKard_Num = ALL_BattTopKard_Num =
        0;
    ALL_Battery_NewUser = true;
    ALL_PropKard_NewUser = true;

    C_SaveData::For_Each_Key([](const std::string& key, bool isBool, int value) {
        if (isBool)
            C_SaveData::Bool_Save(value != 0, key);
        else
            C_SaveData::Int_Save(value, key);
    });
    // The flush comes before the load, so the globals end up holding what the store gives back.
    C_SaveData::Flush();
    C_SaveData::Save_Load();
    return std::nullopt;
}

std::vector<int> loadout(int mode, int chapter, int level) {
    if (mode == 2 && chapter == 1 && level == 1 && ALL_GuanQia_1 == 0) return {1};
    // Ownership is a plain range, 1 up to the number of open kinds.
    const auto owned = [](int kind) { return kind >= 1 && kind <= ALL_BatteryOpen_Num; };
    const int slots = std::clamp(ALL_BatteryGrooveOpen_Num, 1, ALL_Groove_Count);
    std::vector<int> damage, support;
    for (const int k : kDamageOrder)
        if (owned(k)) damage.push_back(k);
    for (const int k : kSupportOrder)
        if (owned(k)) support.push_back(k);
    std::vector<int> out;
    // One slot is held back for support. With 7 kinds owned and 3 slots, damage is 7, 2, 3, 1 and
    // support 6, 5, 4, so the result is 7, 2, 6.
    for (const int k : damage)
        if (static_cast<int>(out.size()) < slots - 1) out.push_back(k);
    if (!support.empty() && slots > 1) out.push_back(support.front());
    // Fills what is still free: the only slot when there is just one, or the reserved slot when no
    // support kind is owned. With fewer kinds than slots the result is shorter than the slot
    // count.
    for (const int k : damage)
        if (static_cast<int>(out.size()) < slots && std::find(out.begin(), out.end(), k) == out.end())
            out.push_back(k);
    for (const int k : support)
        if (static_cast<int>(out.size()) < slots && std::find(out.begin(), out.end(), k) == out.end())
            out.push_back(k);
    return out;
}

}  // namespace FirstReach
