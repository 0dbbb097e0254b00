// The end of a battle: the victory and defeat windows, the stars, and the progress a victory
// writes.

#include <cstdlib>
#include <string>

#include "battle/C_Fight.h"
#include "battle/C_NewUser.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "common/GameSound.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Actions.h"
#include "pine/ColorLayer.h"
#include "pine/ParticleSystem.h"
#include "pine/Stage.h"
#include "screens/C_BatteryChouse.h"
#include "screens/C_GuanQia_Chose.h"

namespace {

// Order within Game_Layer. The start markers sit lower in the same layer, at 12, and the boss
// clock sits higher, at 19.
constexpr int Vic_Z = 18;
// Equals the star's entry animation, a 0.2 s drop plus five turns of 0.1 s, so the buttons appear
// as the star comes to rest. Change both together.
constexpr double Vic_Button_Delay = 0.7;
// Bounds whether the Next button is shown, while Last_Normal bounds whether it leads straight to
// the following level. For 12..14 the two answers differ.
constexpr int Last_Adventure = 15;
constexpr int Last_Normal = 12;  // finishing it opens the next chapter; 13..15 are hidden
constexpr int Last_TiaoZhan = ALL_TiaoZhan_Count;
constexpr int Last_Boss = ALL_BOSS_Count;

// Returns the address of the global, so one lookup serves both reading and raising the record. A
// chapter outside 1..3 gives null, which callers must test before use.
int* Chapter_Record(int chapter) {
    switch (chapter) {
        case 1:
            return &ALL_GuanQia_1;
        case 2:
            return &ALL_GuanQia_2;
        case 3:
            return &ALL_GuanQia_3;
        default:
            return nullptr;
    }
}

// Left edge of a one- or two-digit count whose column moves left when it has two digits.
pine::Vec2 Count_Point(int number, float x, float y) {
    // With x = 195, a 7 is drawn at 195, while 12 starts at 185 and puts its second digit at 203,
    // because Victory_Num_Show steps 18 per digit.
    return {number > 9 ? x - 10.0f : x, y};
}

// Pressed pictures are the frame tinted, as on every button.
ImageButton Vic_Button(pine::Sprite& window, const char* frame, pine::Vec2 at, int z,
                       pine::MenuItem::Callback callback) {
    return ImageButton::add(window, frame, at, z, std::move(callback));
}

}  // namespace

// Boss battles are rated by the share of time left, since the boss clock counts down; the other
// modes are rated by the hero's remaining life. The result stays within 1..3, which Victory relies
// on when it builds a picture name from it.
int C_Fight::Victory_Stars(int moShi, int heroLife, float bossTime, float bossLimit) {
    if (moShi == 3) {
        // A level without a limit rates as the slowest win rather than dividing by zero.
        const int m = bossLimit > 0.0f ? static_cast<int>(bossTime / bossLimit * 100.0f) : 0;
        // The percentage was cut to a whole number, so 59 s left of 200 is 29.5, becomes 29 and
        // earns two stars; 60 s left earns three.
        return m >= 30 ? 3 : m >= 10 ? 2 : 1;
    }
    return heroLife >= 10 ? 3 : heroLife >= 7 ? 2 : 1;
}

// Raises the progress record of the current mode and then the best star count of the level.
// Records are raised but not lowered, so replaying an early level leaves later progress alone.
// Next_Open reads the same records when the player taps Next.
void C_Fight::Victory_Save(int stars) {
    const int n = ALL_GuanQia_Num;
    // Levels count from 1; a lower number saves nothing, not even stars.
    if (n < 1) return;
    if (ALL_MoShi == 2) {
        const int c = ALL_ZhangJie_Num;
        if (int* record = Chapter_Record(c)) {
            // Levels 13..15 match neither this test nor the one for Last_Normal, so winning a
            // hidden level leaves the chapter record alone and goes straight to the stars.
            if (n < Last_Normal && *record < n) {
                *record = n;
                C_SaveData::Save_Now(*record);
            } else if (n == Last_Normal) {
                // A replay of level 12 also comes here with the record already at 12. It still
                // runs on to the chapter check below, which has its own condition.
                if (*record < n) *record = n;
                C_SaveData::Save_Value(*record);
                // A new chapter opens when the finished one is the newest open. With ALL_ZhangJie
                // at 1, finishing chapter 1 gives 2; replaying it with 3 open keeps 3. The last
                // chapter has nothing to open.
                if (c < ALL_Chapter_Count && ALL_ZhangJie <= c) {
                    ALL_ZhangJie = c + 1;
                    C_SaveData::Save_Value(ALL_ZhangJie);
                }
                C_SaveData::Flush();
            }
        }
    } else if (ALL_MoShi == 1) {
        if (n <= Last_TiaoZhan && ALL_GuanQia_TiaoZhan < n) {
            ALL_GuanQia_TiaoZhan = n;
            C_SaveData::Save_Now(ALL_GuanQia_TiaoZhan);
        }
    } else if (ALL_MoShi == 3) {
        // Afterwards ALL_BOSS is at least n, but Next_Exists and Next_Open ask for more than n, so
        // this win alone does not unlock the boss after it.
        if (n <= Last_Boss && ALL_BOSS < n) {
            ALL_BOSS = n;
            C_SaveData::Save_Now(ALL_BOSS);
        }
    }
    // The pointer refers to the stored best for this mode, chapter and level, and null means there
    // is nothing to rate. A one-star replay after a three-star win keeps 3.
    if (int* best = C_SaveData::ChengJiu_Of(ALL_MoShi, ALL_ZhangJie_Num, n)) {
        if (*best < stars) *best = stars;
        C_SaveData::ChengJiu_Save();
    }
}

// Decides whether Victory builds a Next button and where level select stands. It does not promise
// that the level is open: after adventure level 12 the button is there, yet Next_Open is false and
// the tap leads to level select.
bool C_Fight::Next_Exists() {
    const int n = ALL_GuanQia_Num;
    switch (ALL_MoShi) {
        case 2:
            return n >= 1 && n < Last_Adventure;
        case 1:
            return n >= 1 && n < Last_TiaoZhan;
        case 3:
            // Boss levels open one by one from the adventure; the next must be open already.
            return n >= 1 && n < Last_Boss && n < ALL_BOSS;
        default:
            return false;
    }
}

// Asked at tap time, after Victory_Save has raised the records. Winning adventure level 5 leaves
// the record at 5 or more, so level 6 counts as open.
bool C_Fight::Next_Open() {
    const int n = ALL_GuanQia_Num;
    if (n < 1) return false;
    switch (ALL_MoShi) {
        case 2: {
            const int* record = Chapter_Record(ALL_ZhangJie_Num);
            return record && n < Last_Normal && *record >= n;
        }
        case 1:
            return n < Last_TiaoZhan && ALL_GuanQia_TiaoZhan >= n;
        case 3:
            // Strict, unlike the other modes, because ALL_BOSS has to cover the next level itself.
            // With ALL_BOSS at 3, level 2 leads on to 3 and level 3 leads nowhere yet.
            return n < Last_Boss && ALL_BOSS > n;
        default:
            return false;
    }
}

namespace {

// The window both endings share: dark screen, title, mode labels and the level number.
pine::Sprite* End_Window(C_Fight& fight, const char* title) {
    pine::Node* layer = fight.Game_Layer.get();
    // Both callers stop on null. By then the battle is locked and a victory already saved.
    if (!layer) return nullptr;
    auto window = pine::Sprite::fromFrame("Vic_DiTu.png");
    window->setPosition(400.0f, 210.0f);
    pine::Sprite* w = layer->add(std::move(window), Vic_Z);
    // Must be set before Victory_Num_Show below, which draws into Vic_Sprite. It is also the mark
    // by which Victory and Defeated see that an end window exists.
    fight.Vic_Sprite = pine::Handle<pine::Sprite>(w->handle());

    auto dark = std::make_unique<pine::ColorLayer>(pine::Color4{0, 0, 0, 122}, pine::Size{800.0f, 480.0f});
    // Measured from the window's own corner, since the shade is its child. The window's middle
    // column is 207 and stands at 400 in the layer, hence the shift of -193 back to the layer's
    // left edge.
    dark->setPosition(-193.0f, -81.5f);
    w->add(std::move(dark), -1);

    auto add = [w](const char* frame, pine::Vec2 at) {
        auto picture = pine::Sprite::fromFrame(frame);
        picture->setPosition(at);
        w->add(std::move(picture), 1);
    };
    add(title, {207.0f, 225.0f});
    const bool boss = ALL_MoShi == 3;
    add(boss ? "Str_Boss.png" : ALL_MoShi == 1 ? "Str_TiaoZhan.png" : "Str_MaoXian.png", {207.0f, 150.0f});
    add(boss ? "Str_Boss_Vic.png" : "Str_2.png", {207.0f, 105.0f});

    const int n = ALL_GuanQia_Num;
    // Two digits start further left so that they stay around the same middle: 7 goes to 273, while
    // 12 goes to 262 and 280.
    fight.Victory_Num_Show(n, {n < 10 ? 273.0f : boss ? 265.0f : 262.0f, 150.0f});
    return w;
}

// Pauses for good: the top bar and the battlefield take no more touches.
void End_Lock(C_Fight& fight) {
    // Set before Menu_Pause, which reads it: with the battle over it disables the pause and menu
    // buttons, otherwise it would enable the menu button.
    fight.Is_Over = true;
    if (!fight.Is_Pause) fight.Menu_Pause();
    // Repeated here for a battle that was already paused, where Menu_Pause is skipped.
    fight.Pause_BTN.setTouchEnabled(false);
    fight.Menu_BTN.setTouchEnabled(false);
    fight.setTouchEnabled(false);
}

}  // namespace

// Locks the battle, rates it, saves, and then builds the window. Saving comes before any drawing,
// so progress is kept even when End_Window returns null.
void C_Fight::Victory() {
    if (Vic_Sprite) return;  // one end window per battle
    GameSound::play("Music/Sound_Victory.mp3");
    End_Lock(*this);

    const bool boss = ALL_MoShi == 3;
    // Looked up in each mode, but Victory_Stars uses it in boss battles alone.
    const auto limit = static_cast<float>(ALL_LS_Hiddens_XML.Get_OpenNums(5, ALL_GuanQia_Num, 4));
    Vic_Stars = Victory_Stars(ALL_MoShi, Hero_Life, Boss_Time, limit);
    Victory_Save(Vic_Stars);

    pine::Sprite* w = End_Window(*this, "Str_Vic.png");
    if (!w) return;

    const std::string stars =
        std::string(boss ? "Boss_Level_" : "Level_") + std::to_string(Vic_Stars) + ".png";
    auto star = pine::Sprite::fromFrame(stars);
    // Anchored at its foot, so the turns after the drop rock the star about its bottom edge.
    star->setAnchorPoint({0.5f, 0.0f});
    star->setPosition(207.0f, 450.0f);
    // The last step hands the star itself to Victory_Editor, so the bursts become children of the
    // star and start once it has settled.
    star->runAction(pine::sequence(pine::moveTo(0.2, {207.0f, 166.0f}), pine::rotateTo(0.1, 10.0f),
                                   pine::rotateTo(0.1, -10.0f), pine::rotateTo(0.1, 10.0f),
                                   pine::rotateTo(0.1, -10.0f), pine::rotateTo(0.1, 0.0f),
                                   pine::callFunc([this](pine::Node& node) { Victory_Editor(node); })));
    w->add(std::move(star), 1);

    // With a Next button the two stand at 145 and 270; without one, level select takes the middle
    // at 207.
    const bool next = Next_Exists();
    if (next) {
        Vic_Next_BTN =
            Vic_Button(*w, "Next.png", {145.0f, 50.0f}, 1, [this](pine::MenuItem&) { Menu_Next(); });
        Vic_Next_BTN.setVisible(false);
    }
    Vic_GuanQia_BTN = Vic_Button(*w, "GuanQia_Chouse.png", {next ? 270.0f : 207.0f, 50.0f}, 1,
                                 [this](pine::MenuItem&) { Vic_GuanQiaChouse(); });
    Vic_GuanQia_BTN.setVisible(false);

    // After the first lesson the hand shows the way on; level select waits.
    const bool hint = ALL_MoShi == 2 && ALL_ZhangJie_Num == 1 && ALL_GuanQia_Num == 1 && NewUser_Gift_Done;
    // The delayed step below makes this button visible but does not turn its touch back on.
    if (hint) Vic_GuanQia_BTN.setTouchEnabled(false);
    // Runs on the window, so node is the window and the hand's point is in its coordinates, the
    // same 145, 50 as the Next button.
    w->runAction(pine::sequence(pine::delay(Vic_Button_Delay), pine::callFunc([this, hint](pine::Node& node) {
                                    Vic_Next_BTN.setVisible(true);
                                    Vic_GuanQia_BTN.setVisible(true);
                                    if (!hint) return;
                                    node.add(C_NewUser::Hand({145.0f, 50.0f}), 2);
                                })));

    if (boss) {
        // Whole seconds left, cut down and held at 0: 83.6 shows as 83, starting at 202.
        const int left = Boss_Time > 0.0f ? static_cast<int>(Boss_Time) : 0;
        const float x = left > 99 ? 195.0f : left > 9 ? 202.0f : 215.0f;
        Victory_Num_Show(left, {x, 105.0f});
    } else {
        Victory_Num_Show(The_BoCi, Count_Point(The_BoCi, 195.0f, 105.0f));
        Victory_Num_Show(All_BoCi, Count_Point(All_BoCi, 250.0f, 105.0f));
    }
}

// Ends a lost battle through the same lock and window as Victory, but saves nothing and lets its
// two buttons work at once. A boss battle that runs out of time arrives here from BOSS_Time_Show
// after half a second.
void C_Fight::Defeated() {
    if (Vic_Sprite) return;
    GameSound::play("Music/Sound_Defetead.mp3");
    End_Lock(*this);

    pine::Sprite* w = End_Window(*this, "Str_Def.png");
    if (!w) return;
    Vic_Agin_BTN =
        Vic_Button(*w, "TryAgin.png", {145.0f, 50.0f}, 1, [this](pine::MenuItem&) { Menu_Agin(); });
    Vic_GuanQia_BTN = Vic_Button(*w, "GuanQia_Chouse.png", {270.0f, 50.0f}, 1,
                                 [this](pine::MenuItem&) { Vic_GuanQiaChouse(); });

    // The wave under way was not completed.
    const int done = The_BoCi > 0 ? The_BoCi - 1 : 0;
    if (ALL_MoShi == 3) {
        const float x = done > 99 ? 195.0f : done > 9 ? 205.0f : 215.0f;
        Victory_Num_Show(done, {x, 105.0f});
    } else {
        // Losing in wave 8 of 20 draws 7 at 195, then 20 with its digits at 240 and 258.
        Victory_Num_Show(done, Count_Point(done, 195.0f, 105.0f));
        Victory_Num_Show(All_BoCi, Count_Point(All_BoCi, 250.0f, 105.0f));
    }
}

void C_Fight::Victory_Num_Show(int number, pine::Vec2 point) {
    // Keeps a minus sign away from the digit arithmetic below and holds the row to three pictures.
    if (number < 0 || number > 999) return;
    const std::string digits = std::to_string(number);
    for (const char d : digits) {
        Victory_Num_Show_2(d - '0', point);
        point.x += 18.0f;
    }
}

void C_Fight::Victory_Num_Show_2(int digit, pine::Vec2 point) {
    pine::Sprite* w = Vic_Sprite.get();
    if (!w) return;
    auto picture = pine::Sprite::fromFile("Help_Num/" + std::to_string(digit) + ".png");
    picture->setPosition(point);
    w->add(std::move(picture), 1);
}

// Adds one burst per second to the node without end. Each burst removes itself after its own
// second, so they do not pile up while the window stays open.
void C_Fight::Victory_Editor(pine::Node& node) {
    node.runAction(pine::repeatForever(
        pine::sequence(pine::callFunc([](pine::Node& on) {
                           auto effect = pine::ParticleSystem::fromFile("Editor/win.plist");
                           // lrand48 is not negative, so x falls in -125..124 and y in -240..9,
                           // relative to the star.
                           const auto x = static_cast<float>(lrand48() % 250 - 125);
                           const auto y = static_cast<float>(lrand48() % 250 - 240);
                           effect->setPosition(x, y);
                           effect->setBlendAdditive(true);
                           effect->runAction(pine::sequence(pine::delay(1.0), pine::removeSelf()));
                           on.add(std::move(effect), 3);
                       }),
                       pine::delay(1.0))));
}

void C_Fight::Menu_Next() {
    GameSound::play(GameSound::kButton);
    // Reached with a visible button after adventure levels 12..14, for instance; level select
    // takes over.
    if (!Next_Open()) {
        Vic_GuanQiaChouse();
        return;
    }
    // Raised before scene() runs, so the battery screen is built with the new level number in
    // place.
    ALL_GuanQia_Num += 1;
    ALL_TheScene = 4;
    pine::Stage::shared().replaceScene(C_BatteryChouse::scene());
}

// Retries the same level: ALL_GuanQia_Num is left as it was.
void C_Fight::Menu_Agin() {
    GameSound::play(GameSound::kButton);
    if (pine::Sprite* w = Vic_Sprite.get()) w->removeFromParent();
    Vic_Sprite.reset();
    pine::Stage::shared().replaceScene(C_Fight::scene());
}

// Serves the level select button of both end windows and is the fallback of Menu_Next.
void C_Fight::Vic_GuanQiaChouse() {
    GameSound::play(GameSound::kButton);
    ALL_TheScene = 3;
    pine::Stage::shared().replaceScene(C_GuanQia_Chose::scene());
}
