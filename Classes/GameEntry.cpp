#include "GameEntry.h"

#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/AutoplayCommand.h"
#include "battle/C_Fight.h"

#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "common/GameSound.h"
#include "common/GlobalsDump.h"
#include "data/Level_Check.h"
#include "pine/App.h"
#include "pine/Audio.h"
#include "pine/ParseNumber.h"
#include "pine/ScriptDriver.h"
#include "pine/Stage.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"
#include "screens/C_BatteryChouse.h"
#include "screens/C_GuanQia_Chose.h"
#include "screens/C_Kard_Layer.h"
#include "screens/C_Set_Layer.h"
#include "screens/C_ZhangJie_Chose.h"
#include "screens/GalleryLayer.h"
#include "screens/HelloWorld.h"

namespace {

// The field needs a value even when the menu is not up, so a missing or stopped menu writes null
// instead of nothing.
void dumpMenu(pine::JsonWriter& json) {
    HelloWorld* hello = HelloWorld::GetHelloThis();
    if (!hello || !hello->isRunning()) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("Centered").value(HelloWorld::Ring_Name(hello->Centered_Button()));
    json.key("Menu_Ready").value(hello->Is_Menu_Ready());
    // Later checks overwrite earlier ones, so exactly one name comes out: with both the set layer
    // and About showing, the result is "About". An empty string means that none of them is
    // visible.
    const char* overlay = "";
    if (auto* g = HelloWorld::GetHelpLayer(); g && g->isVisible()) overlay = "GalleryLayer";
    if (auto* k = HelloWorld::GetKardLayer(); k && k->isVisible()) overlay = "C_Kard_Layer";
    if (auto* s = HelloWorld::GetSetLayer(); s && s->isVisible()) overlay = "C_Set_Layer";
    if (hello->Is_About_Shown()) overlay = "About";
    json.key("Overlay").value(overlay);
    json.key("Ring").beginArray();
    for (int r = 0; r < HelloWorld::Ring_Count; ++r) {
        const ImageButton& b = hello->Ring_Button(static_cast<HelloWorld::Ring>(r));
        // A button without an item still gets its entry, with zeros for place and scale, so the
        // array keeps one object per ring position.
        const pine::MenuItem* item = b.item.get();
        json.beginObject();
        json.key("name").value(HelloWorld::Ring_Name(static_cast<HelloWorld::Ring>(r)));
        json.key("x").value(item ? static_cast<double>(item->position().x) : 0.0);
        json.key("y").value(item ? static_cast<double>(item->position().y) : 0.0);
        json.key("scale").value(item ? static_cast<double>(item->scale()) : 0.0);
        json.key("touch").value(b.isTouchEnabled());
        json.key("visible").value(b.isVisible());
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

void dumpBattle(pine::JsonWriter& json) {
    const C_Fight* fight = C_Fight::GetFightThis();
    if (!fight || !fight->isRunning()) {
        json.null();
        return;
    }
    fight->Dump(json);
}

// The front-end screen's own state: chapter select, level select or the loadout; null elsewhere.
void dumpScreen(pine::JsonWriter& json) {
    if (auto* z = C_ZhangJie_Chose::GetThis(); z && z->isRunning()) {
        json.beginObject();
        json.key("ZhangJie_Num").value(z->Page_Shown());
        json.key("Touch_True").value(z->Is_Touch_True());
        json.key("Strip_X").value(z->Strip_Position().x);
        json.endObject();
        return;
    }
    if (auto* g = C_GuanQia_Chose::GetThis(); g && g->isRunning()) {
        json.beginObject();
        json.key("GuanQia_Num").value(g->Level_Shown());
        json.key("Levels").value(g->Level_Count());
        json.key("Boss").value(g->Is_Boss());
        json.key("Touch_True").value(g->Is_Touch_True());
        json.key("Strip_X").value(g->Strip_Position().x);
        json.key("Boss_Life").value(g->Boss_Life_Shown());
        json.key("Boss_Time").value(g->Boss_Time_Shown());
        // Only when some level cannot be played, so that a recording of the game's own levels
        // keeps its hashes.
        if (!g->Unavailable_Levels().empty()) {
            json.key("Unavailable").beginObject();
            for (const auto& [level, why] : g->Unavailable_Levels())
                json.key(std::to_string(level)).value(why);
            json.endObject();
        }
        json.endObject();
        return;
    }
    if (auto* b = C_BatteryChouse::GetThis(); b && b->isRunning()) {
        json.beginObject();
        json.key("GrooveOpen_Num").value(b->Open_Slots());
        json.key("Chouse_Num").value(b->Chosen_Count());
        json.key("Groove_BatteryID").beginArray();
        for (int s = 1; s <= C_BatteryChouse::Slot_Count; ++s) json.value(b->Slot_Kind(s));
        json.endArray();
        json.key("KuoJian_Show_True").value(b->Is_Offer_Open());
        json.key("NewUser_True").value(b->Is_Tutorial());
        json.key("NewUser_Step").value(b->Tutorial_Step());
        json.endObject();
        return;
    }
    json.null();
}

// Every saved key with the value the save file holds for it, read back from the file (what the
// next start reads; null when the file lacks it), so that a lost save shows.
void dumpStore(pine::JsonWriter& json) {
    const std::map<std::string, long long> disk = pine::Store::shared().readBack();
    json.beginObject();
    C_SaveData::For_Each_Key([&](const std::string& key, bool isBool, int) {
        json.key(key);
        const auto found = disk.find(key);
        if (found == disk.end())
            json.null();
        else if (isBool)
            json.value(found->second != 0);
        else
            json.value(found->second);
    });
    json.endObject();
}

// progress KEY VALUE: one saved value changed in the store and read back, as if a battle had
// written it (for scripts that start from a later point of the game).
std::optional<std::string> progressCommand(const std::vector<std::string>& args) {
    if (args.size() != 2) return "progress needs KEY VALUE";
    int value = 0;
    if (!pine::parseWhole(args[1], value)) return "progress: VALUE is a number";
    bool found = false, isBool = false;
    C_SaveData::For_Each_Key([&](const std::string& key, bool boolKey, int) {
        if (key == args[0]) {
            found = true;
            isBool = boolKey;
        }
    });
    if (!found) return "progress: no saved value " + args[0];
    // The load's own range, so a script says what is wrong instead of playing on a changed value.
    int lo = 0, hi = 0;
    if (!isBool && C_SaveData::Allowed_Range(args[0], lo, hi) && (value < lo || value > hi))
        return "progress: " + args[0] + " " + args[1] + " is outside the allowed range " +
               std::to_string(lo) + ".." + std::to_string(hi);
    if (isBool) {
        pine::Store::shared().setBool(args[0], value != 0);
    } else {
        pine::Store::shared().setInt(args[0], value);
    }
    C_SaveData::Flush();
    C_SaveData::Save_Load();
    return std::nullopt;
}

// The key figures a recording ends with: the battle on screen, or none.
std::string replaySummary() {
    const C_Fight* fight = C_Fight::GetFightThis();
    if (!fight || !fight->isRunning()) return "battle=none";
    const bool won = static_cast<bool>(fight->End().Vic_Sprite) && !fight->State().Is_Defeated();
    return "battle=" + std::to_string(ALL_MoShi) + "-" + std::to_string(ALL_ZhangJie_Num) + "-" +
           std::to_string(ALL_GuanQia_Num) + " wave=" + std::to_string(fight->State().The_BoCi()) + "/" +
           std::to_string(fight->State().All_BoCi()) +
           " hero_life=" + std::to_string(fight->State().Hero_Life()) +
           " gold=" + std::to_string(fight->State().Gold()) +
           " stars=" + std::to_string(won ? fight->End().Vic_Stars : 0) + " won=" + (won ? "1" : "0");
}

}  // namespace

namespace GameEntry {

std::optional<std::string> Battle_Command(const std::vector<std::string>& args) {
    if (args.size() < 3) return "battle needs MODE CHAPTER LEVEL [KIND...]";
    if (args.size() > 3 + ALL_BatteryChouse_ID.size()) return "battle takes at most 9 turret kinds";
    int mode = 0, chapter = 0, level = 0;
    if (!pine::parseWhole(args[0], mode) || !pine::parseWhole(args[1], chapter) ||
        !pine::parseWhole(args[2], level))
        return "battle: MODE, CHAPTER and LEVEL are numbers";
    ALL_Array<int, ALL_Groove_Count> kinds{};
    for (std::size_t i = 3; i < args.size(); ++i)
        if (!pine::parseWhole(args[i], kinds[i - 3])) return "battle: turret kinds are numbers";
    // A battle that could never end is refused before it starts.
    if (const std::string fault = Level_Check::Fault(mode, chapter, level); !fault.empty())
        return "battle " + args[0] + " " + args[1] + " " + args[2] + " cannot be played: " + fault;
    ALL_MoShi = mode;
    ALL_ZhangJie_Num = chapter;
    ALL_GuanQia_Num = level;
    ALL_BatteryChouse_ID = kinds;
    // Entering through the loadout stops the menu music; so does this.
    if (ALL_Music && ALL_Music_Play) GameSound::stopMenuMusic();
    ALL_TheScene = 5;
    pine::Stage::shared().replaceScene(C_Fight::scene());
    return std::nullopt;
}

void start(pine::App& app) {
    // Our art is drawn at twice the design size.
    pine::TextureCache::shared().setDefaultDensity(2.0f);
    app.onBackground = [] { pine::Audio::pauseMusic(); };
    app.onForeground = [] { pine::Audio::resumeMusic(); };
    // Away from the window nothing sounds; a battle pauses itself (C_Fight).
    app.onFocusLost = [] {
        pine::Audio::pauseMusic();
        pine::Audio::pauseEffects();
    };
    app.onFocusGained = [] {
        pine::Audio::resumeMusic();
        pine::Audio::resumeEffects();
    };
    app.driver().addDumpField("ALL", [](pine::JsonWriter& json) { GlobalsDump::write(json); });
    app.driver().addDumpField("menu", dumpMenu);
    app.driver().addDumpField("battle", dumpBattle);
    app.driver().addDumpField("screen", dumpScreen);
    app.driver().addDumpField("store", dumpStore);
    // Both set state a recording keeps; their effects are replayed, not their inputs.
    app.driver().addStateCommand("battle", Battle_Command);
    app.driver().addStateCommand("progress", progressCommand);
    app.driver().addStateCommand("reach", AutoplayCommand::reach);
    app.driver().addStateCommand("level_select", AutoplayCommand::levelSelect);
    // The autoplayer plays through inputs, which a recording keeps; the level select it starts
    // from is a state command.
    pine::ScriptDriver& driver = app.driver();
    AutoplayCommand::setStateRunner(
        [&driver](const std::vector<std::string>& words) { return driver.runStateCommand(words); });
    app.driver().addCommand("autoplay", AutoplayCommand::autoplay);
    app.replaySummary = replaySummary;
    // Once a run: the main menu built again must not start the game's draws over.
    srand48(pine::secondsNow());
    HelloWorld::Set_Version(app.options().version);
    // Before the menu starts its music: a player who switched it off hears none.
    C_SaveData::Settings_Load();
    pine::Stage::shared().runWithScene(HelloWorld::scene());
}

}  // namespace GameEntry
