#include "data/TurretFigures.h"

#include <cmath>

#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_BuffLoad.h"
#include "data/Level_Limits.h"

TurretFigures TurretFigures::of(int kind, int level) {
    TurretFigures f;
    if (kind < 1 || kind > Level_Turret_Kinds || level < 1 || level > 3) return f;
    const C_XML_BatteryLoad& table = ALL_LS_Battery_XML;
    f.damage = table.Get_Battery_ATK(kind, level);
    const float cd = table.Get_Battery_CDTime(kind, level);
    f.shotsPerSecond = cd > 0 ? static_cast<float>(std::lround(10.0f / cd)) / 10.0f : 0.0f;
    f.range = static_cast<int>(std::lround(table.Get_Battery_R(kind, level)));
    const int buff = static_cast<int>(table.Get_Battery_BUFF(kind, 1));  // the same at every level
    if (buff >= 1 && buff <= 6) {
        f.effect = buff;
        f.chance = ALL_LS_Buff_XML.Get_BaiFenBi(buff, level);
        f.effectTime = ALL_LS_Buff_XML.Get_Buff_Time(buff, level);
    }
    f.price = level == 1 ? table.Get_Battery_Price(kind) : table.Get_Battery_LevelUp_Gold(kind, level - 1);
    return f;
}
