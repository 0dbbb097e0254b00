#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <unistd.h>

#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "pine/Store.h"

#include "../engine/LogCapture.h"

namespace {

// The writers' formats as the progress rules spell them: "0%d" up to index 9, "%d" from 10.
std::string Index(int i) {
    return std::string(i <= 9 ? "0" : "") + std::to_string(i);
}
std::string Level_Key(const char* base, int level) {
    return base + Index(level);
}
std::string Chapter_Key(const char* base, int chapter, int level) {
    return std::string(base) + "0" + std::to_string(chapter) + "_" + Index(level);
}

// A map folds a key reported twice into one entry, so this snapshot cannot show duplicates. The
// first-run test counts the callbacks themselves for that.
std::map<std::string, int> Loaded_Keys() {
    std::map<std::string, int> keys;
    C_SaveData::For_Each_Key([&keys](const std::string& key, bool, int value) { keys[key] = value; });
    return keys;
}

class SaveDataTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id give each test a file of its own, even when several test
        // programs run at once.
        File = std::filesystem::temp_directory_path() /
               (std::string("td-save-") + info->name() + "-" + std::to_string(::getpid()) + ".db");
        // A file left by a crashed run would already hold ALL_First, and the first-run tests would
        // then see a player who has played before.
        Remove_Files();
        pine::Store::openShared(File);
    }
    void TearDown() override {
        pine::Store::closeShared();
        Remove_Files();
    }
    // Closes the store and opens it again from its file: only flushed values survive.
    void Reopen() {
        pine::Store::closeShared();
        pine::Store::openShared(File);
    }
    // Removes the database and the side files SQLite may keep next to it. The error code overload
    // is used because most of these files usually do not exist, and a failed removal must not
    // throw out of SetUp or TearDown.
    void Remove_Files() {
        std::error_code ignored;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            std::filesystem::remove(File.string() + suffix, ignored);
    }

    std::filesystem::path File;
};

TEST_F(SaveDataTest, WritersAndLoaderUseTheSameKeyForEveryElement) {
    const std::map<std::string, int> loaded = Loaded_Keys();
    std::set<std::string> written;
    // The key is recorded as returned, not as expected, so two elements that share one key also
    // show up as a set that is too small.
    const auto expect_key = [&written](const std::string& actual, const std::string& expected) {
        EXPECT_EQ(actual, expected);
        written.insert(actual);
    };

    for (int i = 0; i < ALL_MonsterKard_Count; ++i)
        expect_key(C_SaveData::Save_Key(ALL_Monster_Open[static_cast<std::size_t>(i)]),
                   "ALL_Monster_Open_" + std::to_string(i));
    // Tables are indexed from 0 and so are their keys: element [1][10] must give
    // "ALL_GuanQian_ChengJiu_01_10".
    for (int c = 0; c < ALL_Chapter_Count; ++c) {
        for (int l = 0; l < ALL_ChapterLevel_Count; ++l) {
            const auto ci = static_cast<std::size_t>(c);
            const auto li = static_cast<std::size_t>(l);
            expect_key(C_SaveData::Save_Key(ALL_GuanQian_ChengJiu[ci][li]),
                       Chapter_Key("ALL_GuanQian_ChengJiu_", c, l));
            expect_key(C_SaveData::Save_Key(ALL_GaunQia_DaoJuClear[ci][li]),
                       Chapter_Key("ALL_GaunQia_DaoJuClear_", c, l));
        }
    }
    for (int l = 0; l < ALL_TiaoZhan_Count; ++l) {
        const auto li = static_cast<std::size_t>(l);
        expect_key(C_SaveData::Save_Key(ALL_TiaoZhan_ChengJiu[li]), Level_Key("ALL_TiaoZhan_ChengJiu_", l));
        expect_key(C_SaveData::Save_Key(ALL_TiaoZhan_DaoJuClear[li]),
                   Level_Key("ALL_TiaoZhan_DaoJuClear_", l));
    }
    for (int l = 0; l < ALL_BOSS_Count; ++l) {
        const auto li = static_cast<std::size_t>(l);
        expect_key(C_SaveData::Save_Key(ALL_BOSS_ChengJiu[li]), Level_Key("ALL_BOSS_ChengJiu_", l));
        expect_key(C_SaveData::Save_Key(ALL_BOSS_DaoJuClear[li]), Level_Key("ALL_BOSS_DaoJuClear_", l));
    }

    // Pointers keep the variables themselves at hand: Save_Key recognises a variable by its
    // identity, not by its value, so a copied number would have no key.
    const std::pair<const int*, const char*> numbers[] = {
        {&ALL_ZhangJie, "ALL_ZhangJie"},
        {&ALL_GuanQia_1, "ALL_GuanQia_1"},
        {&ALL_GuanQia_2, "ALL_GuanQia_2"},
        {&ALL_GuanQia_3, "ALL_GuanQia_3"},
        {&ALL_GuanQia_TiaoZhan, "ALL_GuanQia_TiaoZhan"},
        {&ALL_BOSS, "ALL_BOSS"},
        {&ALL_Monster_OpenNum, "ALL_Monster_OpenNum"},
        {&ALL_BatteryOpen_Num, "ALL_BatteryOpen_Num"},
        {&ALL_BatteryGrooveOpen_Num, "ALL_BatteryGrooveOpen_Num"},
        {&ALL_ChaiQianKard_Num, "ALL_ChaiQianKard_Num"},
        {&ALL_KuoJianKard_Num, "ALL_KuoJianKard_Num"},
        {&ALL_XiuFuKard_Num, "ALL_XiuFuKard_Num"},
        {&ALL_MiMiKard_Num, "ALL_MiMiKard_Num"},
        {&ALL_BattTopKard_Num, "ALL_BattTopKard_Num"},
    };
    for (const auto& [global, key] : numbers) expect_key(C_SaveData::Save_Key(*global), key);
    const std::pair<const bool*, const char*> flags[] = {
        {&ALL_First, "ALL_First"},
        {&ALL_TiaoZhan_Open, "ALL_TiaoZhan_Open"},
        {&ALL_Battery_NewUser, "ALL_Battery_NewUser"},
        {&ALL_PropKard_NewUser, "ALL_PropKard_NewUser"},
    };
    for (const auto& [global, key] : flags) expect_key(C_SaveData::Save_Key(*global), key);

    // The loader handles exactly these 231 keys, each once.
    EXPECT_EQ(written.size(), 231u);
    // The 231 keys are 21 monster flags, two tables of 3 x 15, two of 30, two of 21, 14 numbers
    // and 4 flags. Comparing the sets as a whole finds a mismatch both ways: a key written but not
    // loaded, and a key loaded but not written.
    std::set<std::string> loadedNames;
    for (const auto& [key, value] : loaded) loadedNames.insert(key);
    EXPECT_EQ(loadedNames, written);

    // Runtime-only globals and the two switches have no key.
    EXPECT_EQ(C_SaveData::Save_Key(ALL_MoShi), "");
    EXPECT_EQ(C_SaveData::Save_Key(ALL_Music), "");
    EXPECT_EQ(C_SaveData::Save_Key(ALL_BatteryChouse_ID[0]), "");
}

TEST_F(SaveDataTest, FirstRunWritesDefaultsAndFlushesThem) {
    ALL_BOSS = 17;  // stale value of an earlier run in this process
    C_SaveData::Save_Load();

    const std::map<std::string, int> expected_nonzero{
        {"ALL_First", 1}, {"ALL_ZhangJie", 1}, {"ALL_BatteryOpen_Num", 2}, {"ALL_BatteryGrooveOpen_Num", 2}};
    int keys = 0;
    C_SaveData::For_Each_Key([&](const std::string& key, bool isBool, int value) {
        ++keys;
        const auto found = expected_nonzero.find(key);
        EXPECT_EQ(value, found == expected_nonzero.end() ? 0 : found->second) << key;
        EXPECT_TRUE(pine::Store::shared().contains(key)) << key;
        if (isBool)
            EXPECT_EQ(pine::Store::shared().getBool(key, !value), value != 0) << key;
        else
            EXPECT_EQ(pine::Store::shared().getInt(key, -1), value) << key;
    });
    EXPECT_EQ(keys, 231);
    EXPECT_FALSE(pine::Store::shared().contains("ALL_Music"));
    EXPECT_FALSE(pine::Store::shared().contains("ALL_Sound"));

    // Flushed: the file (read by a second store beside the open one) has them already.
    EXPECT_TRUE(pine::Store(File).contains("ALL_First"));
    EXPECT_EQ(pine::Store::shared().readBack().size(), 231u);

    Reopen();
    EXPECT_TRUE(pine::Store::shared().getBool("ALL_First", false));
    EXPECT_EQ(pine::Store::shared().getInt("ALL_BatteryGrooveOpen_Num", 0), 2);
}

TEST_F(SaveDataTest, ReloadReadsEveryKeyIntoItsGlobal) {
    // A value of its range under every key, as distinct as the range allows, written behind
    // the game's back.
    std::map<std::string, int> stored;
    int next = 3;
    C_SaveData::For_Each_Key([&](const std::string& key, bool isBool, int) {
        if (isBool) {
            stored[key] = key == "ALL_First" ? 1 : next % 2;
            pine::Store::shared().setBool(key, stored[key] != 0);
        } else {
            int lo = 0, hi = 0;
            ASSERT_TRUE(C_SaveData::Allowed_Range(key, lo, hi)) << key;
            stored[key] = lo + next % (hi - lo + 1);
            pine::Store::shared().setInt(key, stored[key]);
        }
        ++next;
    });
    pine::Store::shared().setBool("ALL_Music", false);
    pine::Store::shared().flush();
    Reopen();

    ALL_Music = true;
    ALL_BatteryChouse_ID.fill(4);
    C_SaveData::ALL_Init();

    EXPECT_EQ(Loaded_Keys(), stored);
    // Spot checks that each key lands in the element it names.
    EXPECT_EQ(ALL_GuanQian_ChengJiu[1][10], stored["ALL_GuanQian_ChengJiu_01_10"]);
    EXPECT_EQ(ALL_GaunQia_DaoJuClear[2][14], stored["ALL_GaunQia_DaoJuClear_02_14"] != 0);
    EXPECT_EQ(ALL_TiaoZhan_ChengJiu[29], stored["ALL_TiaoZhan_ChengJiu_29"]);
    EXPECT_EQ(ALL_BOSS_DaoJuClear[9], stored["ALL_BOSS_DaoJuClear_09"] != 0);
    EXPECT_EQ(ALL_Monster_Open[20], stored["ALL_Monster_Open_20"] != 0);
    EXPECT_EQ(ALL_BattTopKard_Num, stored["ALL_BattTopKard_Num"]);
    // A progress reload leaves the switches alone (they are read once at start), and the loadout
    // starts empty.
    EXPECT_TRUE(ALL_Music);
    for (int slot : ALL_BatteryChouse_ID) EXPECT_EQ(slot, 0);
}

TEST_F(SaveDataTest, LoadReadsAbsentKeysAsZeroBroughtIntoRange) {
    pine::Store::shared().setBool("ALL_First", true);
    ALL_ZhangJie = 3;
    ALL_Monster_Open[4] = true;
    C_SaveData::Save_Load();
    EXPECT_EQ(ALL_BOSS, 0);
    EXPECT_EQ(ALL_ZhangJie, 1);
    EXPECT_FALSE(ALL_Monster_Open[4]);
    EXPECT_EQ(ALL_BatteryOpen_Num, 2);
}

struct Saved_Value_Case {
    const char* Key;
    long long Stored;
    int Read;  // the global, and the value written back for the next save
};

// An edited store (or a replay's store lines, which go through the same load) holds numbers
// the screens would overflow on: each is brought to the nearest end of its range, noted once.
TEST_F(SaveDataTest, SavedNumbersOutsideTheirRangeAreBroughtToTheNearestEnd) {
    const Saved_Value_Case cases[] = {
        {"ALL_GuanQia_1", 2147483647, 15}, {"ALL_GuanQia_3", -4, 0},
        {"ALL_ZhangJie", 99, 4},           {"ALL_GuanQia_TiaoZhan", 31, 30},
        {"ALL_BOSS", 1LL << 40, 21},       {"ALL_GuanQian_ChengJiu_02_14", 4, 3},
        {"ALL_BOSS_ChengJiu_20", -1, 0},   {"ALL_MiMiKard_Num", 10000, 9999},
        {"ALL_BatteryOpen_Num", 19, 18},   {"ALL_BatteryGrooveOpen_Num", 1, 2},
        {"ALL_Monster_OpenNum", 22, 21},   {"ALL_KuoJianKard_Num", 9999, 9999},
    };
    pine::Store::shared().setBool("ALL_First", true);
    for (const Saved_Value_Case& c : cases)
        pine::Store::shared().setInt(c.Key,
                                     static_cast<int>(std::clamp<long long>(c.Stored, INT_MIN, INT_MAX)));
    LogCapture log;
    C_SaveData::Save_Load();
    const std::map<std::string, int> loaded = Loaded_Keys();
    for (const Saved_Value_Case& c : cases) {
        EXPECT_EQ(loaded.at(c.Key), c.Read) << c.Key;
        EXPECT_EQ(pine::Store::shared().getInt(c.Key, -1), c.Read) << c.Key;
        const long in = log.count(pine::LogLevel::Warning, std::string(c.Key) + " ");
        EXPECT_EQ(in, c.Read == c.Stored ? 0 : 1) << c.Key;
    }
    C_SaveData::Save_Load();  // said once
    EXPECT_EQ(log.count(pine::LogLevel::Warning, "ALL_GuanQia_1 2147483647"), 1);
}

// A played level and the key it belongs to. MoShi picks the table: 2 the chapter levels, 1 the
// ALL_TiaoZhan table, 3 the ALL_BOSS table. Chapter and level count from 1 while keys count from
// 0, so mode 2, chapter 2, level 11 is "_01_10".
struct ChengJiu_Case {
    int MoShi;
    int ZhangJie_Num;
    int GuanQia_Num;
    const char* Key;
};

TEST_F(SaveDataTest, ChengJiuSaveWritesTheKeyOfThePlayedLevelAndFlushes) {
    const ChengJiu_Case cases[] = {
        {2, 1, 10, "ALL_GuanQian_ChengJiu_00_09"}, {2, 1, 11, "ALL_GuanQian_ChengJiu_00_10"},
        {2, 2, 11, "ALL_GuanQian_ChengJiu_01_10"}, {2, 3, 15, "ALL_GuanQian_ChengJiu_02_14"},
        {1, 4, 10, "ALL_TiaoZhan_ChengJiu_09"},    {1, 4, 30, "ALL_TiaoZhan_ChengJiu_29"},
        {3, 5, 1, "ALL_BOSS_ChengJiu_00"},         {3, 5, 21, "ALL_BOSS_ChengJiu_20"},
    };
    C_SaveData::Save_Load();
    // Runs 1, 2, 3, 1 and so on, so neighbouring cases never store the same number.
    int stars = 1;
    for (const ChengJiu_Case& c : cases) {
        ALL_MoShi = c.MoShi;
        ALL_ZhangJie_Num = c.ZhangJie_Num;
        ALL_GuanQia_Num = c.GuanQia_Num;
        // ChengJiu_Of returns a pointer into the global table. The test writes through it, and
        // ChengJiu_Save, which takes no arguments, has to find the same element again from the
        // three globals set above.
        int* element = C_SaveData::ChengJiu_Of(c.MoShi, c.ZhangJie_Num, c.GuanQia_Num);
        ASSERT_NE(element, nullptr) << c.Key;
        *element = stars;
        C_SaveData::ChengJiu_Save();
        // No Flush is called here, so the value is found afterwards only if ChengJiu_Save flushed
        // it. The globals stay as they are; just the store is opened anew.
        Reopen();
        EXPECT_EQ(pine::Store::shared().getInt(c.Key, -1), stars) << c.Key;
        stars = stars % 3 + 1;
    }
}

TEST_F(SaveDataTest, WritersOutsideTheirTablesOnlyFlush) {
    // This first run leaves its defaults pending, and the end of the test relies on that:
    // ALL_First can reach the file only through a flush made by one of the calls below.
    C_SaveData::Save_Load();
    const std::map<std::string, int> before = Loaded_Keys();

    // Each case steps just over one limit: modes 0 and 4, chapters 0 and 4, level 16 of 15, levels
    // 0 and 31 of 30, level 22 of 21.
    const ChengJiu_Case outside[] = {{0, 1, 1, ""},  {4, 1, 1, ""}, {2, 0, 1, ""},  {2, 4, 1, ""},
                                     {2, 1, 16, ""}, {1, 4, 0, ""}, {1, 4, 31, ""}, {3, 5, 22, ""}};
    for (const ChengJiu_Case& c : outside) {
        EXPECT_EQ(C_SaveData::ChengJiu_Of(c.MoShi, c.ZhangJie_Num, c.GuanQia_Num), nullptr);
        ALL_MoShi = c.MoShi;
        ALL_ZhangJie_Num = c.ZhangJie_Num;
        ALL_GuanQia_Num = c.GuanQia_Num;
        C_SaveData::ChengJiu_Save();
    }
    // PropClear_Save counts chapter and level from 1, so 0 is already outside. GetMonsterKard_Save
    // takes an index from 0, where 20 is the last card and 21 the first one past it.
    for (const auto& [chapter, level] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 16}})
        C_SaveData::PropClear_Save(chapter, level);
    C_SaveData::GetMonsterKard_Save(21);
    C_SaveData::GetMonsterKard_Save(-1);
    EXPECT_EQ(Loaded_Keys(), before);

    // ...but they flush what earlier writers left pending.
    Reopen();
    EXPECT_TRUE(pine::Store::shared().getBool("ALL_First", false));
}

TEST_F(SaveDataTest, PropClearAndMonsterCardWriteTheirElement) {
    C_SaveData::Save_Load();
    // PropClear_Save sets the flag itself, turning chapter 2, level 3 into element [1][2].
    C_SaveData::PropClear_Save(2, 3);
    EXPECT_TRUE(ALL_GaunQia_DaoJuClear[1][2]);

    // Unlike PropClear_Save, the card writer is given globals that are already set: the caller
    // changes the flag and the count, and one call stores both.
    ALL_Monster_Open[20] = true;
    ALL_Monster_OpenNum = 1;
    C_SaveData::GetMonsterKard_Save(20);
    Reopen();
    EXPECT_TRUE(pine::Store::shared().getBool("ALL_GaunQia_DaoJuClear_01_02", false));
    EXPECT_TRUE(pine::Store::shared().getBool("ALL_Monster_Open_20", false));
    EXPECT_EQ(pine::Store::shared().getInt("ALL_Monster_OpenNum", 0), 1);

    ALL_Monster_OpenNum = 2;
    C_SaveData::GetMonsterKard_Save(21);  // no such card: only the count
    Reopen();
    EXPECT_EQ(pine::Store::shared().getInt("ALL_Monster_OpenNum", 0), 2);

    C_SaveData::Save_Load();
    EXPECT_TRUE(ALL_GaunQia_DaoJuClear[1][2]);
    EXPECT_TRUE(ALL_Monster_Open[20]);
}

TEST_F(SaveDataTest, SaveNowWritesOnlySavedGlobals) {
    C_SaveData::Save_Load();
    C_SaveData::Flush();
    ALL_KuoJianKard_Num = 5;
    ALL_TiaoZhan_Open = true;
    // Save_Value puts the value in the store and leaves the flush to a later call; Save_Now does
    // both. The result tells whether the variable has a key at all.
    EXPECT_TRUE(C_SaveData::Save_Value(ALL_KuoJianKard_Num));
    EXPECT_TRUE(C_SaveData::Save_Now(ALL_TiaoZhan_Open));  // one flush for both
    ALL_MoShi = 3;
    EXPECT_FALSE(C_SaveData::Save_Now(ALL_MoShi));
    // Its value equals that of many saved globals, yet it is none of them, so the lookup has to
    // fail.
    const int local = 0;
    EXPECT_FALSE(C_SaveData::Save_Value(local));

    Reopen();
    EXPECT_EQ(pine::Store::shared().getInt("ALL_KuoJianKard_Num", 0), 5);
    EXPECT_TRUE(pine::Store::shared().getBool("ALL_TiaoZhan_Open", false));
}

}  // namespace
