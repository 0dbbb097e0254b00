#include "autoplay/AutoplayCommand.h"

#include <exception>
#include <string>

#include "GameEntry.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/BattleView.h"
#include "autoplay/FirstReach.h"
#include "battle/C_Fight.h"
#include "common/AllGlobals.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Stage.h"

namespace {

constexpr int kLookEvery = 4;                  // steps between two looks at the screen
constexpr long kLimitSteps = 60L * 60L * 60L;  // an hour of steps: far beyond the longest level

struct Result {
    std::string level;
    std::vector<int> loadout;
    bool nothing = false;
    bool won = false;
    int lives = 0;
    int gold = 0;
    float bossTime = 0.0f;
    float bossLimit = 0.0f;
    long steps = 0;
    AutoPlayer::Figures figures;
};
std::optional<Result> gLast;

bool Parse_Int(const std::string& text, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::string> Parse_Level(const std::vector<std::string>& args, const char* name, int& mode,
                                       int& chapter, int& level) {
    if (!Parse_Int(args[0], mode) || !Parse_Int(args[1], chapter) || !Parse_Int(args[2], level))
        return std::string(name) + ": MODE, CHAPTER and LEVEL are numbers";
    return std::nullopt;
}

// The id docs/levels.md and levelplot use: CHAPTER-LEVEL, 4 the challenge, 5 the boss levels.
std::string Level_Id(int chapter, int level) {
    return std::to_string(chapter) + "-" + std::to_string(level);
}

}  // namespace

namespace AutoplayCommand {

std::optional<std::string> reach(const std::vector<std::string>& args) {
    if (args.size() != 3) return "reach needs MODE CHAPTER LEVEL";
    int mode = 0, chapter = 0, level = 0;
    if (auto e = Parse_Level(args, "reach", mode, chapter, level)) return e;
    if (auto e = FirstReach::write(mode, chapter, level)) return "reach: " + *e;
    return std::nullopt;
}

std::optional<std::string> autoplay(const std::vector<std::string>& args) {
    if (args.size() != 3 && args.size() != 4) return "autoplay needs MODE CHAPTER LEVEL [nothing]";
    if (args.size() == 4 && args[3] != "nothing") return "autoplay: the fourth word can only be nothing";
    int mode = 0, chapter = 0, level = 0;
    if (auto e = Parse_Level(args, "autoplay", mode, chapter, level)) return e;
    Result result;
    result.level = Level_Id(chapter, level);
    result.nothing = args.size() == 4;
    result.loadout = FirstReach::loadout(mode, chapter, level);
    std::vector<std::string> battle{args[0], args[1], args[2]};
    for (const int kind : result.loadout) battle.push_back(std::to_string(kind));
    if (auto e = GameEntry::Battle_Command(battle)) return "autoplay: " + *e;

    pine::Stage& stage = pine::Stage::shared();
    StageInput input;
    AutoPlayer player(result.nothing ? AutoPlayer::Style::Nothing : AutoPlayer::Style::Play);
    input.wait(1);  // the scene change
    const unsigned long long start = stage.stepCount();
    const C_Fight* fight = nullptr;
    while (stage.stepCount() - start < static_cast<unsigned long long>(kLimitSteps) && !stage.isEndRequested()) {
        fight = C_Fight::GetFightThis();
        if (!fight || !fight->isRunning()) return "autoplay: the battle is gone before its end";
        const BattleView view = BattleView::read(*fight);
        if (view.over) break;
        player.act(view, input);
        input.wait(kLookEvery);
    }
    fight = C_Fight::GetFightThis();
    if (!fight || !fight->Is_Over) return "autoplay: the battle did not end within an hour of steps";
    result.won = !fight->Is_Defeated;
    result.lives = fight->Hero_Life;
    result.gold = fight->Gold;
    result.bossTime = mode == 3 ? fight->Boss_Time : 0.0f;
    result.bossLimit = mode == 3 ? static_cast<float>(ALL_LS_Hiddens_XML.Get_OpenNums(5, level, 4)) : 0.0f;
    result.steps = static_cast<long>(stage.stepCount() - start);
    result.figures = player.figures();
    gLast = result;
    return std::nullopt;
}

void dump(pine::JsonWriter& json) {
    if (!gLast) {
        json.null();
        return;
    }
    const Result& r = *gLast;
    json.beginObject();
    json.key("level").value(r.level);
    json.key("loadout").beginArray();
    for (const int kind : r.loadout) json.value(kind);
    json.endArray();
    json.key("nothing").value(r.nothing);
    json.key("won").value(r.won);
    json.key("lives").value(r.lives);
    json.key("lives_at_start").value(r.figures.livesAtStart);
    json.key("fewest_lives").value(r.figures.fewestLives);
    json.key("gold").value(r.gold);
    json.key("spent").value(r.figures.spent);
    json.key("builds").value(r.figures.builds);
    json.key("upgrades").value(r.figures.upgrades);
    json.key("boss_time").value(static_cast<double>(r.bossTime));
    json.key("boss_limit").value(static_cast<double>(r.bossLimit));
    json.key("steps").value(static_cast<long long>(r.steps));
    json.endObject();
}

}  // namespace AutoplayCommand
