#include "GameEntry.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "battle/C_Fight.h"

#include "common/AllGlobals.h"
#include "common/GlobalsDump.h"
#include "pine/App.h"
#include "pine/Audio.h"
#include "pine/ScriptDriver.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"
#include "screens/C_Kard_Layer.h"
#include "screens/C_Set_Layer.h"
#include "screens/GalleryLayer.h"
#include "screens/HelloWorld.h"

namespace {

void dumpMenu(pine::JsonWriter& json) {
    HelloWorld* hello = HelloWorld::GetHelloThis();
    if (!hello || !hello->isRunning()) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("Centered").value(HelloWorld::Ring_Name(hello->Centered_Button()));
    json.key("Menu_Ready").value(hello->Is_Menu_Ready());
    const char* overlay = "";
    if (auto* g = HelloWorld::GetHelpLayer(); g && g->isVisible()) overlay = "GalleryLayer";
    if (auto* k = HelloWorld::GetKardLayer(); k && k->isVisible()) overlay = "C_Kard_Layer";
    if (auto* s = HelloWorld::GetSetLayer(); s && s->isVisible()) overlay = "C_Set_Layer";
    if (hello->Is_About_Shown()) overlay = "About";
    json.key("Overlay").value(overlay);
    json.key("Ring").beginArray();
    for (int r = 0; r < HelloWorld::Ring_Count; ++r) {
        const ImageButton& b = hello->Ring_Button(static_cast<HelloWorld::Ring>(r));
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
    C_Fight* fight = C_Fight::GetFightThis();
    if (!fight || !fight->isRunning()) {
        json.null();
        return;
    }
    fight->Dump(json);
}

bool parseInt(const std::string& text, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// battle MODE CHAPTER LEVEL KIND...: what the selection screens would set, then the battle.
std::optional<std::string> battleCommand(const std::vector<std::string>& args) {
    if (args.size() < 3) return "battle needs MODE CHAPTER LEVEL [KIND...]";
    if (args.size() > 3 + ALL_BatteryChouse_ID.size()) return "battle takes at most 9 turret kinds";
    int mode = 0, chapter = 0, level = 0;
    if (!parseInt(args[0], mode) || !parseInt(args[1], chapter) || !parseInt(args[2], level))
        return "battle: MODE, CHAPTER and LEVEL are numbers";
    ALL_Array<int, ALL_Groove_Count> kinds{};
    for (std::size_t i = 3; i < args.size(); ++i)
        if (!parseInt(args[i], kinds[i - 3])) return "battle: turret kinds are numbers";
    ALL_MoShi = mode;
    ALL_ZhangJie_Num = chapter;
    ALL_GuanQia_Num = level;
    ALL_BatteryChouse_ID = kinds;
    ALL_TheScene = 5;
    pine::Stage::shared().replaceScene(C_Fight::scene());
    return std::nullopt;
}

}  // namespace

namespace GameEntry {

void start(pine::App& app) {
    // Our art is drawn at twice the design size.
    pine::TextureCache::shared().setDefaultDensity(2.0f);
    app.onBackground = [] { pine::Audio::pauseMusic(); };
    app.onForeground = [] { pine::Audio::resumeMusic(); };
    app.driver().addDumpField("ALL", [](pine::JsonWriter& json) { GlobalsDump::write(json); });
    app.driver().addDumpField("menu", dumpMenu);
    app.driver().addDumpField("battle", dumpBattle);
    app.driver().addCommand("battle", battleCommand);
    pine::Stage::shared().runWithScene(HelloWorld::scene());
}

}  // namespace GameEntry
