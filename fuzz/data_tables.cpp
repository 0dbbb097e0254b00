// The data tables and the grid file: the same text is handed to every table's loader (each
// reads only its own elements), and every record is read back.

#include "FuzzSupport.h"
#include "battle/C_Map_Table.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_BuffLoad.h"
#include "data/C_XML_Bullet.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "data/C_XML_MonsterLoad.h"
#include "data/Level_Limits.h"
#include "pine/Assets.h"

// Writes one input under five table names, loads each through its own class, parses the text once
// more as the grid, then queries the results. The asset root is set to the scratch folder at
// start-up, the same folder the inputs are written to.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pine::Assets::setRoot(fuzz::scratch());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    // The files are replaced for each input and must be in place before the loaders below run; the
    // grid takes the text directly.
    for (const char* name : {"Battery.xml", "Bullets.xml", "Buff.xml", "Monster.xml", "HiddenBarriers.xml"})
        fuzz::write(fuzz::scratch() / "XML" / name, text);

    C_XML_BatteryLoad turrets;
    turrets.Battery_XML_Load();
    C_XML_Bullet bullets;
    bullets.Bullet_XML_Load();
    C_XML_BuffLoad buffs;
    buffs.Buff_XML_Load();
    C_XML_MonsterLoad monsters;
    monsters.Monster_XML_Load();
    C_XML_HiddenOpenLoad hiddens;
    hiddens.Hidden_XML_Load();
    C_Map_Table grid;
    grid.Map_XML_Parse(std::string(text));

    // Ids start at -1 and run one past the last kind, and levels run from 0 to one past the last,
    // so lookups that miss are tried too. The limits are checked from above only, so a negative
    // answer passes.
    for (int id = -1; id <= Level_Turret_Kinds + 1; ++id) {
        for (int level = 0; level <= Level_Turret_Levels + 1; ++level) {
            FUZZ_CHECK(turrets.Get_Battery_Bullet_Num(id, level) <= Level_Max_Bullets_Per_Shot);
            FUZZ_CHECK(turrets.Get_Battery_Sell_Gold(id, level) <= Level_Max_Kill_Gold);
            FUZZ_CHECK(turrets.Get_Battery_BUFF(id, level) <= static_cast<float>(Level_Max_Buff_Kind));
            (void)turrets.Get_Battery_Name(id, level);
            (void)bullets.Get_BulletHitR(id, level);
            (void)buffs.Get_Buff_Time(id, level);
        }
        (void)monsters.Get_Monster_Speed(id);
    }
    for (int chapter = 0; chapter <= 6; ++chapter)
        for (int level = 0; level <= 31; ++level) (void)grid.Find(chapter, level);
    return 0;
}
