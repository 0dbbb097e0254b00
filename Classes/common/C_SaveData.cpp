#include "common/C_SaveData.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

#include "common/AllGlobals.h"
#include "pine/Log.h"
#include "pine/Store.h"

namespace {

// How an entry's element index becomes the end of its key.
enum class Key_Shape {
    Single,        // the base alone
    Card,          // base + index, no padding
    Level,         // base + two-digit index
    Chapter_Level  // base + "0" + chapter index + "_" + two-digit level index
};

// One saved element: exactly one of the two pointers is set.
struct Saved_Cell {
    // Readers test Flag first and use Number without a check when Flag is null.
    bool* Flag = nullptr;
    int* Number = nullptr;
};

Saved_Cell Cell_Of(bool& b) {
    return {&b, nullptr};
}
Saved_Cell Cell_Of(int& v) {
    return {nullptr, &v};
}

// The global is a template argument, so each instantiation is a plain function whose address fits
// Saved_Entry::At. The index is ignored because these rows have a Count of 1.
template <auto& V>
Saved_Cell One(int) {
    return Cell_Of(V);
}
template <auto& A>
Saved_Cell Item(int i) {
    return Cell_Of(A[static_cast<std::size_t>(i)]);
}
// Splits a flat index into chapter and level: 25 gives chapter index 25 / 15 = 1 and level index
// 25 % 15 = 10. Key_Of splits the same way, and the two must agree or a value lands under another
// level's key.
template <auto& T>
Saved_Cell Chapter_Item(int i) {
    return Cell_Of(T[static_cast<std::size_t>(i / ALL_ChapterLevel_Count)]
                    [static_cast<std::size_t>(i % ALL_ChapterLevel_Count)]);
}

struct Saved_Entry {
    const char* Base;
    Key_Shape Shape;
    int Count;
    Saved_Cell (*At)(int index);
    int First_Value;  // first-run value of every element
    // What the game can hold in a number (flags take any value: not 0 is set).
    int Lo = 0;
    int Hi = 1;
};

constexpr int Chapter_Cells = ALL_Chapter_Count * ALL_ChapterLevel_Count;

// Load order; 231 keys in all. "ALL_Music" and "ALL_Sound" are the player's settings, not
// progress: a fresh progress never resets them (Settings_Load).
const auto Entries = std::to_array<Saved_Entry>({
    {"ALL_First", Key_Shape::Single, 1, &One<ALL_First>, 1},
    {"ALL_ZhangJie", Key_Shape::Single, 1, &One<ALL_ZhangJie>, 1, 1, ALL_Chapter_Count + 1},
    {"ALL_GuanQia_1", Key_Shape::Single, 1, &One<ALL_GuanQia_1>, 0, 0, ALL_ChapterLevel_Count},
    {"ALL_GuanQia_2", Key_Shape::Single, 1, &One<ALL_GuanQia_2>, 0, 0, ALL_ChapterLevel_Count},
    {"ALL_GuanQia_3", Key_Shape::Single, 1, &One<ALL_GuanQia_3>, 0, 0, ALL_ChapterLevel_Count},
    {"ALL_TiaoZhan_Open", Key_Shape::Single, 1, &One<ALL_TiaoZhan_Open>, 0},
    {"ALL_GuanQia_TiaoZhan", Key_Shape::Single, 1, &One<ALL_GuanQia_TiaoZhan>, 0, 0, ALL_TiaoZhan_Count},
    {"ALL_BOSS", Key_Shape::Single, 1, &One<ALL_BOSS>, 0, 0, ALL_BOSS_Count},
    {"ALL_Monster_Open_", Key_Shape::Card, ALL_MonsterKard_Count, &Item<ALL_Monster_Open>, 0},
    {"ALL_Monster_OpenNum", Key_Shape::Single, 1, &One<ALL_Monster_OpenNum>, 0, 0, ALL_MonsterKard_Count},
    {"ALL_BatteryOpen_Num", Key_Shape::Single, 1, &One<ALL_BatteryOpen_Num>, 2, 2, Save_Turret_Kinds},
    {"ALL_BatteryGrooveOpen_Num", Key_Shape::Single, 1, &One<ALL_BatteryGrooveOpen_Num>, 2, 2,
     ALL_Groove_Count},
    {"ALL_GaunQia_DaoJuClear_", Key_Shape::Chapter_Level, Chapter_Cells,
     &Chapter_Item<ALL_GaunQia_DaoJuClear>, 0},
    {"ALL_GuanQian_ChengJiu_", Key_Shape::Chapter_Level, Chapter_Cells, &Chapter_Item<ALL_GuanQian_ChengJiu>,
     0, 0, Save_Max_Stars},
    {"ALL_TiaoZhan_ChengJiu_", Key_Shape::Level, ALL_TiaoZhan_Count, &Item<ALL_TiaoZhan_ChengJiu>, 0, 0,
     Save_Max_Stars},
    {"ALL_TiaoZhan_DaoJuClear_", Key_Shape::Level, ALL_TiaoZhan_Count, &Item<ALL_TiaoZhan_DaoJuClear>, 0},
    {"ALL_BOSS_ChengJiu_", Key_Shape::Level, ALL_BOSS_Count, &Item<ALL_BOSS_ChengJiu>, 0, 0, Save_Max_Stars},
    {"ALL_BOSS_DaoJuClear_", Key_Shape::Level, ALL_BOSS_Count, &Item<ALL_BOSS_DaoJuClear>, 0},
    {"ALL_ChaiQianKard_Num", Key_Shape::Single, 1, &One<ALL_ChaiQianKard_Num>, 0, 0, Save_Max_Card_Stock},
    {"ALL_KuoJianKard_Num", Key_Shape::Single, 1, &One<ALL_KuoJianKard_Num>, 0, 0, Save_Max_Card_Stock},
    {"ALL_XiuFuKard_Num", Key_Shape::Single, 1, &One<ALL_XiuFuKard_Num>, 0, 0, Save_Max_Card_Stock},
    {"ALL_MiMiKard_Num", Key_Shape::Single, 1, &One<ALL_MiMiKard_Num>, 0, 0, Save_Max_Card_Stock},
    {"ALL_BattTopKard_Num", Key_Shape::Single, 1, &One<ALL_BattTopKard_Num>, 0, 0, Save_Max_Card_Stock},
    {"ALL_Battery_NewUser", Key_Shape::Single, 1, &One<ALL_Battery_NewUser>, 0},
    {"ALL_PropKard_NewUser", Key_Shape::Single, 1, &One<ALL_PropKard_NewUser>, 0},
});

std::string Two_Digits(int index) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", index);
    return text;
}

std::string Key_Of(const Saved_Entry& entry, int index) {
    std::string key = entry.Base;
    switch (entry.Shape) {
        case Key_Shape::Single:
            break;
        case Key_Shape::Card:
            key += std::to_string(index);
            break;
        case Key_Shape::Level:
            key += Two_Digits(index);
            break;
        case Key_Shape::Chapter_Level:
            key += '0';
            key += std::to_string(index / ALL_ChapterLevel_Count);
            key += '_';
            key += Two_Digits(index % ALL_ChapterLevel_Count);
            break;
    }
    return key;
}

// Visits rows in table order and elements by rising index, so ALL_First comes before everything
// else.
template <typename Visit>
void For_Each_Cell(Visit&& visit) {
    for (const Saved_Entry& entry : Entries)
        for (int i = 0; i < entry.Count; ++i) visit(entry, i, entry.At(i));
}

// The key of the saved element at `address`, or empty.
template <typename T>
std::string Key_At(const T* address) {
    std::string found;
    For_Each_Cell([&](const Saved_Entry& entry, int i, Saved_Cell cell) {
        // Flags and numbers have different pointer types, so both are compared as plain addresses.
        // The pass runs over the whole table even after a match; the empty test keeps the first
        // key found.
        const void* here =
            cell.Flag ? static_cast<const void*>(cell.Flag) : static_cast<const void*>(cell.Number);
        if (found.empty() && here == address) found = Key_Of(entry, i);
    });
    return found;
}

pine::Store& Store() {
    return pine::Store::shared();
}

// A saved number beyond what the game can hold (an edited store, a replay's or a script's
// value) is brought to the nearest end, written back for the next save, and noted once.
int Checked(const std::string& key, int value, const Saved_Entry& entry) {
    if (value >= entry.Lo && value <= entry.Hi) return value;
    const int near = std::clamp(value, entry.Lo, entry.Hi);
    const std::string line = "saved progress: " + key + " " + std::to_string(value) +
                             " is outside the allowed range " + std::to_string(entry.Lo) + ".." +
                             std::to_string(entry.Hi) + "; using " + std::to_string(near);
    pine::logOnce(pine::LogLevel::Warning, line, line);
    Store().setInt(key, near);
    return near;
}

}  // namespace

void C_SaveData::ALL_Init() {
    ALL_BatteryChouse_ID.fill(0);
    Save_Load();
}

void C_SaveData::Save_Load() {
    ALL_First = Store().getBool("ALL_First", false);
    const bool loading = ALL_First;
    For_Each_Cell([loading](const Saved_Entry& entry, int i, Saved_Cell cell) {
        const std::string key = Key_Of(entry, i);
        if (cell.Flag) {
            if (loading) {
                *cell.Flag = Store().getBool(key, false);
            } else {
                *cell.Flag = entry.First_Value != 0;
                Store().setBool(key, *cell.Flag);
            }
        } else {
            if (loading) {
                *cell.Number = Checked(key, Store().getInt(key, 0), entry);
            } else {
                *cell.Number = entry.First_Value;
                Store().setInt(key, *cell.Number);
            }
        }
    });
    // The first run's values reach the disk at once: what the file holds is what is shown.
    if (!loading) Store().flush();
}

void C_SaveData::Settings_Load() {
    ALL_Music = Store().getBool("ALL_Music", true);
    ALL_Sound = Store().getBool("ALL_Sound", true);
}

namespace {
std::string Loadout_Key(std::size_t slot) {
    return "ALL_LastLoadout_" + std::to_string(slot);
}
}  // namespace

ALL_Array<int, ALL_Groove_Count> C_SaveData::Last_Loadout() {
    ALL_Array<int, ALL_Groove_Count> kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i] = Store().getInt(Loadout_Key(i), 0);
    return kinds;
}

void C_SaveData::Last_Loadout_Save(const ALL_Array<int, ALL_Groove_Count>& kinds) {
    for (std::size_t i = 0; i < kinds.size(); ++i) Store().setInt(Loadout_Key(i), kinds[i]);
    Flush();
}

void C_SaveData::Bool_Save(bool value, const std::string& key) {
    Store().setBool(key, value);
}
void C_SaveData::Int_Save(int value, const std::string& key) {
    Store().setInt(key, value);
}
void C_SaveData::Flush() {
    Store().flush();
}

std::string C_SaveData::Save_Key(const bool& global) {
    return Key_At(&global);
}
std::string C_SaveData::Save_Key(const int& global) {
    return Key_At(&global);
}

// Pass the global itself, not a local copy: the address is what identifies the key.
bool C_SaveData::Save_Value(const bool& global) {
    const std::string key = Save_Key(global);
    if (key.empty()) return false;
    Bool_Save(global, key);
    return true;
}

bool C_SaveData::Save_Value(const int& global) {
    const std::string key = Save_Key(global);
    if (key.empty()) return false;
    Int_Save(global, key);
    return true;
}

bool C_SaveData::Save_Now(const bool& global) {
    const bool saved = Save_Value(global);
    // An unknown global skips the flush too, so earlier unflushed writes stay pending.
    if (saved) Flush();
    return saved;
}

bool C_SaveData::Save_Now(const int& global) {
    const bool saved = Save_Value(global);
    if (saved) Flush();
    return saved;
}

// Returns a pointer into the global table rather than a value, so the result can go straight to
// Save_Value for its key. Only mode 2 looks at zhangJie: mode 2, chapter 2, level 11 gives element
// [1][10]. A guanQia of 0 becomes level -1 and is refused.
int* C_SaveData::ChengJiu_Of(int moShi, int zhangJie, int guanQia) {
    const int level = guanQia - 1;
    switch (moShi) {
        case 2:
            if (zhangJie < 1 || zhangJie > ALL_Chapter_Count || level < 0 || level >= ALL_ChapterLevel_Count)
                return nullptr;
            return &ALL_GuanQian_ChengJiu[static_cast<std::size_t>(zhangJie - 1)]
                                         [static_cast<std::size_t>(level)];
        case 1:
            if (level < 0 || level >= ALL_TiaoZhan_Count) return nullptr;
            return &ALL_TiaoZhan_ChengJiu[static_cast<std::size_t>(level)];
        case 3:
            if (level < 0 || level >= ALL_BOSS_Count) return nullptr;
            return &ALL_BOSS_ChengJiu[static_cast<std::size_t>(level)];
        default:
            return nullptr;
    }
}

// Stores whatever the element holds now, so a new best must be put into the global before this
// call.
void C_SaveData::ChengJiu_Save() {
    if (const int* stars = ChengJiu_Of(ALL_MoShi, ALL_ZhangJie_Num, ALL_GuanQia_Num)) Save_Value(*stars);
    Flush();
}

void C_SaveData::PropClear_Save(int chapter, int level) {
    if (chapter >= 1 && chapter <= ALL_Chapter_Count && level >= 1 && level <= ALL_ChapterLevel_Count) {
        // Has to be a reference: it changes the table itself and keeps the address Save_Value
        // looks up.
        bool& cleared = ALL_GaunQia_DaoJuClear[static_cast<std::size_t>(chapter - 1)]
                                              [static_cast<std::size_t>(level - 1)];
        cleared = true;
        Save_Value(cleared);
    }
    // Outside the range check, so values set earlier by the caller are still flushed.
    Flush();
}

// The index counts from 0, so card 1 is index 0. The stored flag is a literal true, not the
// element's value, and the element in memory is left unchanged.
void C_SaveData::GetMonsterKard_Save(int index) {
    Save_Value(ALL_Monster_OpenNum);
    if (index >= 0 && index < ALL_MonsterKard_Count)
        Bool_Save(true, Save_Key(ALL_Monster_Open[static_cast<std::size_t>(index)]));
    Flush();
}

void C_SaveData::For_Each_Key(
    const std::function<void(const std::string& key, bool isBool, int value)>& visit) {
    For_Each_Cell([&visit](const Saved_Entry& entry, int i, Saved_Cell cell) {
        // Both kinds reach the visitor as an int; isBool tells it which setter or getter the key
        // belongs to.
        if (cell.Flag)
            visit(Key_Of(entry, i), true, *cell.Flag ? 1 : 0);
        else
            visit(Key_Of(entry, i), false, *cell.Number);
    });
}

bool C_SaveData::Allowed_Range(const std::string& key, int& lo, int& hi) {
    bool found = false;
    For_Each_Cell([&](const Saved_Entry& entry, int i, Saved_Cell) {
        if (found || Key_Of(entry, i) != key) return;
        found = true;
        lo = entry.Lo;
        hi = entry.Hi;
    });
    return found;
}
