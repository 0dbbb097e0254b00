#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <tinyxml2.h>

#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_BuffLoad.h"
#include "data/C_XML_Bullet.h"
#include "data/C_XML_MonsterLoad.h"
#include "data/XmlRead.h"
#include "pine/Assets.h"

namespace {

// The root is shared state that stays set after the test, so each table test chooses its own
// folder rather than relying on the one before.
void Use_Assets(const char* folder) {
    pine::Assets::setRoot(std::string(TD_FIXTURES) + "/data/" + folder);
}

TEST(XmlRead, AttributeRules) {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(R"(<E n=" -42xyz" big="99999999999" neg="-99999999999" f="2.5e1" huge="1e39"
                          nan="nan" word="abc" zero="0" empty="" Flag="0" name="Pic.png"/>)"),
              tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement& e = *doc.RootElement();
    // Numbers are read as atoi does: leading blanks are skipped and reading stops at the first
    // character that does not fit, so " -42xyz" gives -42.
    EXPECT_EQ(My_IntAttribute(e, "n"), -42);
    EXPECT_EQ(My_IntAttribute(e, "word"), 0);
    EXPECT_EQ(My_IntAttribute(e, "empty"), 0);
    // The value does not fit an int, so it is held at the limit instead of wrapping to some other
    // number.
    EXPECT_EQ(My_IntAttribute(e, "big"), std::numeric_limits<int>::max());
    EXPECT_EQ(My_IntAttribute(e, "neg"), std::numeric_limits<int>::min());
    // The element has "n" but no "N", so this is the absent case. It has its own value, distinct
    // from the 0 that an empty or unreadable text gives.
    EXPECT_EQ(My_IntAttribute(e, "N"), Missing_Int);
    EXPECT_EQ(My_FloatAttribute(e, "f"), 25.0f);
    // 1e39 is above the largest float, about 3.4e38, and becomes infinity.
    EXPECT_EQ(My_FloatAttribute(e, "huge"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(My_FloatAttribute(e, "absent"), -999999.0f);
    // Converting NaN or infinity to int with a plain cast is undefined in C++, so My_Truncate has
    // to give these cases fixed results.
    EXPECT_EQ(My_Truncate(My_FloatAttribute(e, "nan")), 0);
    EXPECT_EQ(My_Truncate(My_FloatAttribute(e, "huge")), std::numeric_limits<int>::max());
    // Towards zero; rounding down would give -3.
    EXPECT_EQ(My_Truncate(-2.7f), -2);
    EXPECT_FALSE(My_FlagAttribute(e, "zero"));
    EXPECT_FALSE(My_FlagAttribute(e, "word"));  // atoi 0
    EXPECT_TRUE(My_FlagAttribute(e, "flag"));   // names are case-sensitive: absent, so set
    EXPECT_STREQ(My_CharAtttibute(e, "name"), "Pic.png");
    // The two text readers differ for an absent name: this one returns null, which must not be put
    // into a std::string, while My_TextAttribute returns an empty text.
    EXPECT_EQ(My_CharAtttibute(e, "Name"), nullptr);
    EXPECT_EQ(My_TextAttribute(e, "Name"), "");
}

TEST(BatteryTable, ReadsLevelsAndTheAbsentAttributeRule) {
    Use_Assets("tables");
    C_XML_BatteryLoad table;
    table.Battery_XML_Load();

    EXPECT_EQ(table.Get_Battery_Price(1), 80);
    EXPECT_EQ(table.Get_Battery_ATK(1, 1), 10);
    EXPECT_EQ(table.Get_Battery_CDTime(1, 1), 0.5f);
    EXPECT_EQ(table.Get_Battery_R(1, 1), 120.5f);
    EXPECT_EQ(table.Get_Battery_Fire(1, 1), 1.0f);
    EXPECT_EQ(table.Get_Battery_LevelUp_Gold(1, 1), 80);
    EXPECT_EQ(table.Get_Battery_Sell_Gold(1, 1), 40);
    EXPECT_EQ(table.Get_Battery_Bullet_Num(1, 1), 1);
    EXPECT_EQ(table.Get_Battery_Name(1, 1), "Battery_1_1.png");
    EXPECT_EQ(table.Get_Battery_Name_2(1, 1), "Battery_1_1b.png");
    EXPECT_FALSE(table.Get_Editor(1));
    EXPECT_EQ(table.Get_Ediror_Name(1), "Hit_1.png");

    // Level 2 has no BuffID and spells atk in lower case.
    EXPECT_EQ(table.Get_Battery_BUFF(1, 2), -999999.0f);
    EXPECT_EQ(table.Get_Battery_ATK(1, 2), -999999);
    EXPECT_EQ(table.Get_Battery_Fire(1, 2), 2.0f);
    // A repeated level ID: the later one.
    EXPECT_EQ(table.Get_Battery_ATK(1, 3), 30);
    EXPECT_EQ(table.Get_Battery_BUFF(1, 3), 2.0f);
    EXPECT_EQ(table.Get_Battery_Name(1, 3), "Battery_1_3.png");

    // No Editor: set, and the hit picture is not read.
    EXPECT_TRUE(table.Get_Editor(2));
    EXPECT_EQ(table.Get_Ediror_Name(2), "");
    // Hostile numbers saturate, unparsable ones read 0, long names stay whole.
    EXPECT_EQ(table.Get_Battery_ATK(2, 1), std::numeric_limits<int>::max());
    EXPECT_EQ(table.Get_Battery_R(2, 1), std::numeric_limits<float>::infinity());
    EXPECT_EQ(table.Get_Battery_CDTime(2, 1), 0.0f);
    EXPECT_EQ(table.Get_Battery_Name(2, 1), "Battery_Name_Far_Longer_Than_Nineteen_Characters.png");
    EXPECT_EQ(table.Get_Battery_Name_2(2, 1), "");

    // A repeated BatteryID: the later record, levels included.
    EXPECT_FALSE(table.Get_Editor(3));
    EXPECT_EQ(table.Get_Ediror_Name(3), "Hit_3.png");
    EXPECT_EQ(table.Get_Battery_ATK(3, 1), 33);
    EXPECT_EQ(table.Get_Battery_ATK(3, 2), 0);
}

TEST(BatteryTable, UnknownIdsReadZerosAndAddNothing) {
    Use_Assets("tables");
    C_XML_BatteryLoad table;
    table.Battery_XML_Load();
    // An unknown kind or level reads 0, unlike a known level that lacks the attribute, which reads
    // -999999.
    EXPECT_EQ(table.Get_Battery_ATK(42, 1), 0);
    EXPECT_EQ(table.Get_Battery_Sell_Gold(1, 7), 0);
    EXPECT_EQ(table.Get_Battery_Name(42, 1), "");
    EXPECT_TRUE(table.Get_Editor(42));  // no hit picture for a kind nobody defined
    EXPECT_EQ(table.Get_Ediror_Name(42), "");
    // Asking did not create a record that a later load would have to merge with.
    Use_Assets("tables_again");
    table.Battery_XML_Load();
    EXPECT_EQ(table.Get_Battery_ATK(42, 1), 0);
    // Shows that the second file really was loaded; otherwise the 0 just above would prove
    // nothing.
    EXPECT_EQ(table.Get_Battery_ATK(1, 2), 11);
}

TEST(BulletTable, FlagsAndTheSecondPicture) {
    Use_Assets("tables");
    C_XML_Bullet table;
    table.Bullet_XML_Load();

    EXPECT_EQ(table.Get_BulletSpeed(1, 1), 6.5f);
    EXPECT_EQ(table.Get_BulletHitR(1, 1), 12.0f);
    EXPECT_TRUE(table.Get_BulletDH(1, 1));
    EXPECT_FALSE(table.Get_BulletBoom(1, 1));
    EXPECT_TRUE(table.Get_BulletRemove(1, 1));
    EXPECT_EQ(table.Get_BulletName1(1, 1), "Bullet_1a.png");
    EXPECT_EQ(table.Get_BulletName2(1, 1), "Bullet_1b.png");
    // Not animated: the second name is not read even though it is there.
    EXPECT_FALSE(table.Get_BulletDH(1, 2));
    EXPECT_EQ(table.Get_BulletName2(1, 2), "");
    EXPECT_TRUE(table.Get_BulletBoom(1, 2));
    // Absent flags count as set; absent numbers read -999999.
    EXPECT_TRUE(table.Get_BulletDH(1, 3));
    EXPECT_TRUE(table.Get_BulletBoom(1, 3));
    EXPECT_TRUE(table.Get_BulletRemove(1, 3));
    EXPECT_EQ(table.Get_BulletName2(1, 3), "");
    EXPECT_EQ(table.Get_BulletHitR(1, 3), -999999.0f);
    // "Level" is not "level".
    EXPECT_EQ(table.Get_BulletSpeed(1, 4), 0.0f);
    // For a kind that is not in the table the flag reads false, although an absent flag in a known
    // record reads true.
    EXPECT_FALSE(table.Get_BulletRemove(9, 1));
}

TEST(BuffTable, OnlyTheFirstPictureNumNamesAreRead) {
    Use_Assets("tables");
    C_XML_BuffLoad table;
    table.Buff_XML_Load();

    EXPECT_EQ(table.Get_BaiFenBi(1, 1), 30);
    EXPECT_EQ(table.Get_Buff_Time(1, 1), 2.5f);
    EXPECT_EQ(table.Get_Buff_Speed(1, 1), 0.5f);
    EXPECT_EQ(table.Get_Buff_Life(1, 1), 0.0f);
    EXPECT_EQ(table.Get_Buff_PicName1(1, 1), "Slow_1.png");
    EXPECT_EQ(table.Get_Buff_PicName2(1, 1), "Slow_2.png");
    // The record asks for two pictures, so the third name and those after it stay empty.
    EXPECT_EQ(table.Get_Buff_PicName3(1, 1), "");
    EXPECT_EQ(table.Get_Buff_PicName6(1, 1), "");
    // More than six asked for: six.
    EXPECT_EQ(table.Get_Buff_PicName4(1, 2), "P4.png");
    EXPECT_EQ(table.Get_Buff_PicName5(1, 2), "P5.png");
    EXPECT_EQ(table.Get_Buff_PicName6(1, 2), "P6.png");
    EXPECT_EQ(table.Get_Buff_Time(1, 2), -999999.0f);
    // None asked for: none.
    EXPECT_EQ(table.Get_Buff_PicName1(1, 3), "");
    EXPECT_EQ(table.Get_Buff_Life(1, 3), 12.5f);
    // Kind 2 has no such entry, so the number is 0 and not the marker for an absent attribute.
    EXPECT_EQ(table.Get_BaiFenBi(2, 1), 0);
}

TEST(MonsterTable, ReadsEveryField) {
    Use_Assets("tables");
    C_XML_MonsterLoad table;
    table.Monster_XML_Load();
    EXPECT_EQ(table.Get_Monster_Life(1), 100.0f);
    EXPECT_EQ(table.Get_Monster_Speed(1), 1.5f);
    EXPECT_EQ(table.Get_Monster_HitW(1), 20.0f);
    EXPECT_EQ(table.Get_Monster_HitH(1), 25.0f);
    EXPECT_EQ(table.Get_Monster_Name_1(1), "Monster_1_1.png");
    EXPECT_EQ(table.Get_Monster_Name_2(1), "Monster_1_2.png");
    EXPECT_EQ(table.Get_Monster_Name_3(1), "Monster_1_3.png");
    EXPECT_EQ(table.Get_Monster_Speed(2), 1.0f);  // missing: the slowest that still walks
    EXPECT_EQ(table.Get_Monster_Name_1(2), "");
    EXPECT_EQ(table.Get_Monster_Life(3), 0.0f);
}

// Every table: a second file replaces the records it names and keeps the others; a broken or
// missing file changes nothing; Clear_V_* empties the names and keeps the numbers.
TEST(DataTables, ReloadMergesByIdAndBadFilesChangeNothing) {
    C_XML_BatteryLoad battery;
    C_XML_Bullet bullet;
    C_XML_BuffLoad buff;
    C_XML_MonsterLoad monster;
    // Takes the four tables by reference, so each call loads into the same objects on top of what
    // they already hold. The folder is switched before the first load.
    const auto load_all = [&](const char* folder) {
        Use_Assets(folder);
        battery.Battery_XML_Load();
        bullet.Bullet_XML_Load();
        buff.Buff_XML_Load();
        monster.Monster_XML_Load();
    };
    load_all("tables");
    load_all("tables_again");

    EXPECT_EQ(battery.Get_Battery_ATK(1, 2), 11);
    EXPECT_EQ(battery.Get_Battery_ATK(1, 1), 0);  // record 1 replaced, its levels too
    EXPECT_TRUE(battery.Get_Editor(1));
    EXPECT_EQ(battery.Get_Battery_ATK(3, 1), 33);  // not in the second file: kept
    EXPECT_EQ(bullet.Get_BulletSpeed(1, 2), 3.0f);
    EXPECT_EQ(bullet.Get_BulletSpeed(1, 1), 0.0f);
    EXPECT_EQ(buff.Get_BaiFenBi(1, 2), 45);
    EXPECT_EQ(buff.Get_BaiFenBi(1, 1), 0);
    EXPECT_EQ(monster.Get_Monster_Life(2), 60.0f);
    // The second file replaces monster 2 but does not name monster 1, which keeps its life from
    // the first.
    EXPECT_EQ(monster.Get_Monster_Life(1), 100.0f);

    // Two ways to fail: a file that cannot be parsed and one that is not there. Both must leave
    // the merged state from the two loads above, including the zeros where levels were replaced.
    for (const char* bad : {"broken", "no_such_folder"}) {
        load_all(bad);
        EXPECT_EQ(battery.Get_Battery_ATK(1, 2), 11) << bad;
        EXPECT_EQ(battery.Get_Battery_ATK(1, 1), 0) << bad;
        EXPECT_EQ(bullet.Get_BulletSpeed(1, 1), 0.0f) << bad;
        EXPECT_EQ(buff.Get_BaiFenBi(1, 1), 0) << bad;
        EXPECT_EQ(monster.Get_Monster_Life(1), 100.0f) << bad;
        EXPECT_EQ(monster.Get_Monster_Name_1(1), "Monster_1_1.png") << bad;
    }

    // Brings back the entries that the second file replaced. Without this load, bullet (1, 1)
    // would have no names anyway, and the empty names below would say nothing about clearing.
    load_all("tables");
    battery.Clear_V_Battery();
    bullet.Clear_V_Bullet();
    buff.Clear_V_Buff();
    monster.Clear_V_Monster();
    EXPECT_EQ(battery.Get_Ediror_Name(3), "");
    EXPECT_EQ(battery.Get_Battery_Name(2, 1), "");
    // Checked next to the empty names, since an emptied table would also give empty names but
    // would read 0 here.
    EXPECT_EQ(battery.Get_Battery_ATK(3, 1), 33);
    EXPECT_EQ(bullet.Get_BulletName1(1, 1), "");
    EXPECT_EQ(bullet.Get_BulletName2(1, 1), "");
    // The flag outlives the clearing, so a bullet can be marked as animated while both its picture
    // names are empty.
    EXPECT_TRUE(bullet.Get_BulletDH(1, 1));
    EXPECT_EQ(buff.Get_Buff_PicName2(1, 1), "");
    EXPECT_EQ(buff.Get_Buff_Time(1, 1), 2.5f);
    EXPECT_EQ(monster.Get_Monster_Name_3(1), "");
    EXPECT_EQ(monster.Get_Monster_HitH(1), 25.0f);

    // The restart path: cleared, then loaded again, names are back.
    load_all("tables");
    // A load replaces whole records, so it also fills in names that were cleared while the record
    // itself was kept.
    EXPECT_EQ(monster.Get_Monster_Name_3(1), "Monster_1_3.png");
    EXPECT_EQ(battery.Get_Battery_Name(2, 1), "Battery_Name_Far_Longer_Than_Nineteen_Characters.png");
}

}  // namespace
