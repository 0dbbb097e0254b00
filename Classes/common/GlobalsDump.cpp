/*
 * Writes the game's global state as one JSON object whose keys are the variables' own names.
 * Single values go straight to the writer, while arrays and tables pass through two templates that
 * nest JSON arrays. The keys come out in the order of the list in write.
 */
#include "common/GlobalsDump.h"

#include "common/AllGlobals.h"

namespace {

// N is deduced from the std::array, so resizing a global needs no change here.
template <class T, std::size_t N>
void array(pine::JsonWriter& json, const std::array<T, N>& values) {
    json.beginArray();
    for (const T& v : values) json.value(v);
    json.endArray();
}

template <class T, std::size_t N, std::size_t M>
void table(pine::JsonWriter& json, const std::array<std::array<T, M>, N>& rows) {
    json.beginArray();
    for (const auto& row : rows) array(json, row);
    json.endArray();
}

}  // namespace

namespace GlobalsDump {

void write(pine::JsonWriter& json) {
    json.beginObject();
// The # operator makes the key from the argument's spelling, so renaming a global renames its JSON
// key too.
#define TD_FIELD(name) json.key(#name).value(name)
// Expands to two statements, so an unbraced if before it would govern the key alone.
#define TD_ARRAY(name) \
    json.key(#name);   \
    array(json, name)
#define TD_TABLE(name) \
    json.key(#name);   \
    table(json, name)
    TD_FIELD(ALL_First);
    TD_FIELD(ALL_ZhangJie);
    TD_FIELD(ALL_GuanQia_1);
    TD_FIELD(ALL_GuanQia_2);
    TD_FIELD(ALL_GuanQia_3);
    TD_FIELD(ALL_TiaoZhan_Open);
    TD_FIELD(ALL_GuanQia_TiaoZhan);
    TD_FIELD(ALL_BOSS);
    TD_ARRAY(ALL_Monster_Open);
    TD_FIELD(ALL_Monster_OpenNum);
    TD_FIELD(ALL_BatteryOpen_Num);
    TD_FIELD(ALL_BatteryGrooveOpen_Num);
    TD_TABLE(ALL_GaunQia_DaoJuClear);
    TD_TABLE(ALL_GuanQian_ChengJiu);
    TD_ARRAY(ALL_TiaoZhan_ChengJiu);
    TD_ARRAY(ALL_TiaoZhan_DaoJuClear);
    TD_ARRAY(ALL_BOSS_ChengJiu);
    TD_ARRAY(ALL_BOSS_DaoJuClear);
    TD_FIELD(ALL_ChaiQianKard_Num);
    TD_FIELD(ALL_KuoJianKard_Num);
    TD_FIELD(ALL_XiuFuKard_Num);
    TD_FIELD(ALL_MiMiKard_Num);
    TD_FIELD(ALL_BattTopKard_Num);
    TD_FIELD(ALL_Battery_NewUser);
    TD_FIELD(ALL_PropKard_NewUser);
    TD_FIELD(ALL_MoShi);
    TD_FIELD(ALL_ZhangJie_Num);
    TD_FIELD(ALL_GuanQia_Num);
    TD_FIELD(ALL_TheScene);
    TD_ARRAY(ALL_BatteryChouse_ID);
    TD_FIELD(ALL_Music);
    TD_FIELD(ALL_Sound);
    TD_FIELD(ALL_Music_Play);
    json.key("ALL_w").value(ALL_w);
    json.key("ALL_h").value(ALL_h);
#undef TD_FIELD
#undef TD_ARRAY
#undef TD_TABLE
    json.endObject();
}

}  // namespace GlobalsDump
