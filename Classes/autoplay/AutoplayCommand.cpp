#include "autoplay/AutoplayCommand.h"

#include <cmath>
#include <exception>
#include <iostream>
#include <string>

#include "autoplay/AutoPlayer.h"
#include "autoplay/BattleView.h"
#include "autoplay/FirstReach.h"
#include "autoplay/ScreenTaps.h"
#include "battle/C_Fight.h"
#include "common/AllGlobals.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/JsonWriter.h"
#include "pine/ParseNumber.h"
#include "pine/Stage.h"

namespace {

constexpr int kLookEvery = 4;                  // steps between two looks at the screen
constexpr long kLimitSteps = 60L * 60L * 60L;  // an hour of steps: far beyond the longest level

struct Result {
    std::string level;
    std::vector<int> loadout;
    std::string player;  // auto, plain, oneroad or nothing
    bool nothing = false;
    bool won = false;
    int lives = 0;
    int gold = 0;
    float bossTime = 0.0f;
    float bossLimit = 0.0f;
    long steps = 0;
    AutoPlayer::Figures figures;
};
// Empty until setStateRunner() is called; autoplay() tests for that and then calls levelSelect()
// directly.
AutoplayCommand::Command gStateRunner;

// Reads the first three words without checking that they exist, so callers must check the count
// first.
std::optional<std::string> Parse_Level(const std::vector<std::string>& args, const char* name, int& mode,
                                       int& chapter, int& level) {
    if (!pine::parseWhole(args[0], mode) || !pine::parseWhole(args[1], chapter) ||
        !pine::parseWhole(args[2], level))
        return std::string(name) + ": MODE, CHAPTER and LEVEL are numbers";
    return std::nullopt;
}

// The id docs/levels.md and levelplot use: CHAPTER-LEVEL, 4 the challenge, 5 the boss levels.
std::string Level_Id(int chapter, int level) {
    return std::to_string(chapter) + "-" + std::to_string(level);
}

// std::stof stops at the first character that does not fit, so comparing the used length refuses
// "10s". It throws on text that is no number or is out of range, which becomes false here.
// Negative values are refused because Play_On() takes them to mean no limit.
bool Parse_Seconds(const std::string& text, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size() && out >= 0.0f;
    } catch (const std::exception&) {
        return false;
    }
}

// One autoplayed battle: its player lives from `autoplay` to the battle's end.
struct Session {
    int mode = 0, chapter = 0, level = 0;
    AutoPlayer player;
    Result result;
    // The stage's step count when the battle opened. The hour limit and the reported steps are
    // measured from it, across all "autoplay more" calls.
    unsigned long long start = 0;
};
std::optional<Session> gSession;

// The figures as one JSON object.
std::string Figures_Json(const Result& r) {
    pine::JsonWriter json;
    json.beginObject();
    json.key("level").value(r.level);
    json.key("loadout").beginArray();
    for (const int kind : r.loadout) json.value(kind);
    json.endArray();
    json.key("player").value(r.player);
    json.key("nothing").value(r.nothing);
    json.key("won").value(r.won);
    json.key("lives").value(r.lives);
    json.key("lives_at_start").value(r.figures.livesAtStart);
    json.key("fewest_lives").value(r.figures.fewestLives);
    json.key("deepest").value(static_cast<double>(r.figures.deepest));
    json.key("gold").value(r.gold);
    json.key("spent").value(r.figures.spent);
    json.key("builds").value(r.figures.builds);
    json.key("upgrades").value(r.figures.upgrades);
    json.key("boss_time").value(static_cast<double>(r.bossTime));
    json.key("boss_limit").value(static_cast<double>(r.bossLimit));
    json.key("steps").value(static_cast<long long>(r.steps));
    json.endObject();
    return json.str();
}

// Plays until the battle's end, or for `seconds` of steps when that is not negative.
std::optional<std::string> Play_On(float seconds) {
    Session& s = *gSession;
    pine::Stage& stage = pine::Stage::shared();
    StageInput input;
    const unsigned long long from = stage.stepCount();
    const auto budget =
        seconds < 0.0f ? ~0ULL : static_cast<unsigned long long>(std::lround(seconds * 60.0f));
    while (stage.stepCount() - s.start < static_cast<unsigned long long>(kLimitSteps) &&
           !stage.isEndRequested()) {
        if (stage.stepCount() - from >= budget) return std::nullopt;
        const C_Fight* fight = C_Fight::GetFightThis();
        if (!fight || !fight->isRunning()) {
            gSession.reset();
            return "autoplay: the battle is gone before its end";
        }
        const BattleView view = BattleView::read(*fight);
        s.player.act(view, input);  // the last look too: its figures see the end
        if (view.over) break;
        input.wait(kLookEvery);
    }
    const C_Fight* fight = C_Fight::GetFightThis();
    if (!fight || !fight->State().Is_Over()) {
        gSession.reset();
        return "autoplay: the battle did not end within an hour of steps";
    }
    Result& r = s.result;
    r.won = !fight->State().Is_Defeated();
    r.lives = fight->State().Hero_Life();
    r.gold = fight->State().Gold();
    r.bossTime = s.mode == 3 ? fight->Top_Bar().Boss_Time() : 0.0f;
    r.bossLimit = s.mode == 3 ? static_cast<float>(ALL_LS_Hiddens_XML.Get_OpenNums(5, s.level, 4)) : 0.0f;
    r.steps = static_cast<long>(stage.stepCount() - s.start);
    r.figures = s.player.figures();
    // A line of its own on standard output: the figures are the player's, not the game's state
    // (a dump, and so a replay's hashes, leaves them out).
    std::cout << "autoplay " << Figures_Json(r) << std::endl;
    gSession.reset();
    return std::nullopt;
}

}  // namespace

namespace AutoplayCommand {

void setStateRunner(Command runner) {
    gStateRunner = std::move(runner);
}

std::optional<std::string> levelSelect(const std::vector<std::string>& args) {
    int mode = 0, chapter = 0;
    if (args.size() != 2 || !pine::parseWhole(args[0], mode) || !pine::parseWhole(args[1], chapter))
        return "level_select needs MODE CHAPTER";
    // Mode 2 takes chapters 1 to ALL_Chapter_Count, mode 1 only chapter 4 and mode 3 only chapter
    // 5. So "1 2" is refused although both numbers occur elsewhere.
    if (!((mode == 2 && chapter >= 1 && chapter <= ALL_Chapter_Count) || (mode == 1 && chapter == 4) ||
          (mode == 3 && chapter == 5)))
        return "level_select: no chapter " + args[1] + " in mode " + args[0];
    Open_Level_Select(mode, chapter);
    return std::nullopt;
}

std::optional<std::string> reach(const std::vector<std::string>& args) {
    if (args.size() != 3) return "reach needs MODE CHAPTER LEVEL";
    int mode = 0, chapter = 0, level = 0;
    if (auto e = Parse_Level(args, "reach", mode, chapter, level)) return e;
    if (auto e = FirstReach::write(mode, chapter, level)) return "reach: " + *e;
    return std::nullopt;
}

std::optional<std::string> autoplay(const std::vector<std::string>& args) {
    // autoplay more [SECONDS]: the same battle and player, on.
    if (!args.empty() && args[0] == "more") {
        if (args.size() > 2) return "autoplay more takes at most SECONDS";
        if (!gSession) return "autoplay more: no autoplayed battle under way";
        float seconds = -1.0f;
        if (args.size() == 2 && !Parse_Seconds(args[1], seconds)) return "autoplay more: SECONDS is a number";
        return Play_On(seconds);
    }
    // autoplay here [SECONDS]: the battle on screen (a lesson's, say), played on by a new player.
    if (!args.empty() && args[0] == "here") {
        if (args.size() > 2) return "autoplay here takes at most SECONDS";
        if (!C_Fight::GetFightThis()) return "autoplay here: no battle on screen";
        float seconds = -1.0f;
        if (args.size() == 2 && !Parse_Seconds(args[1], seconds)) return "autoplay here: SECONDS is a number";
        Session session{
            ALL_MoShi, ALL_ZhangJie_Num, ALL_GuanQia_Num, AutoPlayer(AutoPlayer::Style::Play), {}};
        session.result.level = Level_Id(ALL_ZhangJie_Num, ALL_GuanQia_Num);
        session.result.player = "auto";
        for (const int kind : ALL_BatteryChouse_ID)
            if (kind > 0) session.result.loadout.push_back(kind);
        session.start = pine::Stage::shared().stepCount();
        gSession = std::move(session);
        return Play_On(seconds);
    }
    if (args.size() < 3 || args.size() > 5)
        return "autoplay needs MODE CHAPTER LEVEL [nothing | plain | oneroad] [SECONDS]";
    int mode = 0, chapter = 0, level = 0;
    if (auto e = Parse_Level(args, "autoplay", mode, chapter, level)) return e;
    AutoPlayer::Style style = AutoPlayer::Style::Play;
    std::string player = "auto";
    float seconds = -1.0f;
    for (std::size_t i = 3; i < args.size(); ++i) {
        if ((args[i] == "nothing" || args[i] == "plain" || args[i] == "oneroad") && i == 3) {
            style = args[i] == "plain"     ? AutoPlayer::Style::Plain
                    : args[i] == "oneroad" ? AutoPlayer::Style::OneRoad
                                           : AutoPlayer::Style::Nothing;
            player = args[i];
        } else if (i == args.size() - 1 && Parse_Seconds(args[i], seconds)) {
            continue;
        } else {
            return "autoplay: after the level only nothing, plain or oneroad, and SECONDS";
        }
    }
    Session session{mode, chapter, level, AutoPlayer(style), {}};
    session.result.level = Level_Id(chapter, level);
    session.result.player = player;
    session.result.nothing = style == AutoPlayer::Style::Nothing;
    session.result.loadout = FirstReach::loadout(mode, chapter, level);
    const std::vector<std::string> select{"level_select", args[0], args[1]};
    if (auto e = gStateRunner ? gStateRunner(select) : levelSelect({args[0], args[1]}))
        return "autoplay: " + *e;
    StageInput input;
    if (auto e = Open_Battle_By_Taps(level, session.result.loadout, input)) return "autoplay: " + *e;
    session.start = pine::Stage::shared().stepCount();
    gSession = std::move(session);
    return Play_On(seconds);
}

}  // namespace AutoplayCommand
