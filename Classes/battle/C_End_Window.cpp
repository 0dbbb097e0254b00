#include "battle/C_End_Window.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/C_Battery.h"
#include "battle/C_Battle_Events.h"
#include "battle/C_Battle_State.h"
#include "battle/C_NewUser.h"
#include "battle/C_NewUser_State.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "common/GameSound.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Actions.h"
#include "pine/Clock.h"
#include "pine/ColorLayer.h"
#include "pine/ParticleSystem.h"
#include "pine/Stage.h"
#include "screens/C_BatteryChouse.h"
#include "screens/C_GuanQia_Chose.h"

namespace {

constexpr int Vic_Z = 18;
// Equals the length of the star's entrance in Victory: a 0.2 s drop and five turns of 0.1 s make
// 0.7 s. Change the two together, or the buttons appear before the star has settled.
constexpr double Vic_Button_Delay = 0.7;
constexpr int Last_Adventure = 15;
constexpr int Last_Normal = 12;  // finishing it opens the next chapter; 13..15 are hidden
constexpr int Last_TiaoZhan = ALL_TiaoZhan_Count;
constexpr int Last_Boss = ALL_BOSS_Count;

// Hands out the address of the global, so that Victory_Save can raise the record in place and
// Next_Open can read it through the same switch. A chapter outside 1..3 gives null, which both
// callers test.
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

// The end window's rows: the labels (right-aligned words, 100 wide) end 8 units left of the
// figures' column.
constexpr float Label_X = 160.0f;
constexpr float Figures_X = 221.0f;  // the first digit's centre
constexpr float Level_Row_Y = 150.0f;
constexpr float Count_Row_Y = 105.0f;
constexpr float Digit_Step = 18.0f;

// Pressed pictures are the frame tinted, as on every button.
ImageButton Vic_Button(pine::Sprite& window, const char* frame, pine::Vec2 at, int z,
                       pine::MenuItem::Callback callback) {
    return ImageButton::add(window, frame, at, z, std::move(callback));
}

constexpr int Reward_Z = 18;
constexpr const char* kOpenSound = "Music/Sound_Open.mp3";

}  // namespace

// Boss mode turns the time left into a whole percentage, cut rather than rounded. With a limit of
// 120, 60 left is 50 percent and three stars, 24 left is 20 percent and two, 6 left is 5 percent
// and one.
int C_End_Window::Victory_Stars(int moShi, int heroLife, float bossTime, float bossLimit) {
    if (moShi == 3) {
        // A level without a limit rates as the slowest win rather than dividing by zero.
        const int m = bossLimit > 0.0f ? static_cast<int>(bossTime / bossLimit * 100.0f) : 0;
        return m >= 30 ? 3 : m >= 10 ? 2 : 1;
    }
    // Ten lives is what MyInit_2 in C_Fight hands out at the start, so three stars need a battle
    // that ends with at least that many; 7 to 9 give two.
    return heroLife >= 10 ? 3 : heroLife >= 7 ? 2 : 1;
}

// Records only ever rise here: replaying an earlier level leaves the stored progress as it is, and
// a worse rating does not replace a better one. A level number below 1 saves nothing.
void C_End_Window::Victory_Save(int stars) {
    const int n = ALL_GuanQia_Num;
    if (n < 1) return;
    if (ALL_MoShi == 2) {
        const int c = ALL_ZhangJie_Num;
        if (int* record = Chapter_Record(c)) {
            // Levels above Last_Normal match neither branch, so winning a hidden level leaves the
            // chapter record alone and stores just its stars further down.
            if (n < Last_Normal && *record < n) {
                *record = n;
                C_SaveData::Save_Now(*record);
            } else if (n == Last_Normal) {
                if (*record < n) *record = n;
                C_SaveData::Save_Value(*record);
                // Winning level 12 of chapter 1 with ALL_ZhangJie at 1 raises it to 2. A replay
                // finds 2 and changes nothing, and the last chapter has no successor to open.
                if (c < ALL_Chapter_Count && ALL_ZhangJie <= c) {
                    ALL_ZhangJie = c + 1;
                    C_SaveData::Save_Value(ALL_ZhangJie);
                }
                // One flush covers the record and the newly opened chapter, which were both handed
                // over by Save_Value.
                C_SaveData::Flush();
            }
        }
    } else if (ALL_MoShi == 1) {
        if (n <= Last_TiaoZhan && ALL_GuanQia_TiaoZhan < n) {
            ALL_GuanQia_TiaoZhan = n;
            C_SaveData::Save_Now(ALL_GuanQia_TiaoZhan);
        }
    } else if (ALL_MoShi == 3) {
        if (n <= Last_Boss && ALL_BOSS < n) {
            ALL_BOSS = n;
            C_SaveData::Save_Now(ALL_BOSS);
        }
    }
    // Stars are kept per mode, chapter and level, for the hidden levels too. A level without an
    // entry gives null and is skipped.
    if (int* best = C_SaveData::ChengJiu_Of(ALL_MoShi, ALL_ZhangJie_Num, n)) {
        if (*best < stars) *best = stars;
        C_SaveData::ChengJiu_Save();
    }
}

// Decides whether the Next button is drawn, which is a looser test than Next_Open. After adventure
// level 12 the button shows, but Next_Open refuses and Menu_Next falls back to the level select.
bool C_End_Window::Next_Exists() {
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

// Meant to be asked after Victory_Save, since it reads the records that call has just raised. With
// a chapter record of 4, level 4 may go on to 5, while level 5 may not go on.
bool C_End_Window::Next_Open() {
    const int n = ALL_GuanQia_Num;
    if (n < 1) return false;
    switch (ALL_MoShi) {
        case 2: {
            const int* record = Chapter_Record(ALL_ZhangJie_Num);
            // The null test comes first because Chapter_Record has no record for an unknown
            // chapter.
            return record && n < Last_Normal && *record >= n;
        }
        case 1:
            return n < Last_TiaoZhan && ALL_GuanQia_TiaoZhan >= n;
        case 3:
            return n < Last_Boss && ALL_BOSS > n;
        default:
            return false;
    }
}

pine::Sprite* C_End_Window::End_Window(const char* title) {
    pine::Node* layer = In.Field.get();
    if (!layer) return nullptr;
    auto window = pine::Sprite::fromFrame("Vic_DiTu.png");
    window->setPosition(400.0f, 210.0f);
    // The battle under it is stopped for good.
    window->setClock(pine::Clock::plain());
    pine::Sprite* w = layer->add(std::move(window), Vic_Z);
    Vic_Sprite = pine::Handle<pine::Sprite>(w->handle());

    auto dark = std::make_unique<pine::ColorLayer>(pine::Color4{0, 0, 0, 122}, pine::Size{800.0f, 480.0f});
    dark->setPosition(-193.0f, -81.5f);
    w->add(std::move(dark), -1);

    auto add = [w](const char* frame, pine::Vec2 at) {
        auto picture = pine::Sprite::fromFrame(frame);
        picture->setPosition(at);
        return pine::Handle<pine::Sprite>(w->add(std::move(picture), 1)->handle());
    };
    add(title, {207.0f, 225.0f});
    const bool boss = ALL_MoShi == 3;
    // Two rows in two columns: the words end at one edge, the figures start at one edge.
    Row_Label[0] = add(boss             ? "Str_Boss.png"
                       : ALL_MoShi == 1 ? "Str_TiaoZhan.png"
                                        : "Str_MaoXian.png",
                       {Label_X, Level_Row_Y});
    Row_Label[1] = add(boss ? "Str_Boss_Vic.png" : "Str_2.png", {Label_X, Count_Row_Y});
    Figures_Show(0, ALL_GuanQia_Num, -1, false);
    return w;
}

void C_End_Window::Victory() {
    if (Vic_Sprite) return;  // one end window per battle
    GameSound::play("Music/Sound_Victory.mp3");
    In.Events.Battle_Over();

    const bool boss = ALL_MoShi == 3;
    const auto limit = static_cast<float>(ALL_LS_Hiddens_XML.Get_OpenNums(5, ALL_GuanQia_Num, 4));
    Vic_Stars = Victory_Stars(ALL_MoShi, In.State.Hero_Life(), In.Boss_Time, limit);
    Victory_Save(Vic_Stars);

    pine::Sprite* w = End_Window("Str_Vic.png");
    if (!w) return;

    const std::string stars =
        std::string(boss ? "Boss_Level_" : "Level_") + std::to_string(Vic_Stars) + ".png";
    auto star = pine::Sprite::fromFrame(stars);
    star->setAnchorPoint({0.5f, 0.0f});
    star->setPosition(207.0f, 450.0f);
    star->runAction(pine::sequence(pine::moveTo(0.2, {207.0f, 166.0f}), pine::rotateTo(0.1, 10.0f),
                                   pine::rotateTo(0.1, -10.0f), pine::rotateTo(0.1, 10.0f),
                                   pine::rotateTo(0.1, -10.0f), pine::rotateTo(0.1, 0.0f),
                                   pine::callFunc([this](pine::Node& node) { Victory_Editor(node); })));
    w->add(std::move(star), 1);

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
    const bool hint =
        ALL_MoShi == 2 && ALL_ZhangJie_Num == 1 && ALL_GuanQia_Num == 1 && In.Lesson.NewUser_Gift_Done();
    if (hint) Vic_GuanQia_BTN.setTouchEnabled(false);
    w->runAction(pine::sequence(pine::delay(Vic_Button_Delay), pine::callFunc([this, hint](pine::Node& node) {
                                    Vic_Next_BTN.setVisible(true);
                                    Vic_GuanQia_BTN.setVisible(true);
                                    if (!hint) return;
                                    node.add(C_NewUser::Hand({145.0f, 50.0f}), 2);
                                })));

    if (boss) {
        const int left = In.Boss_Time > 0.0f ? static_cast<int>(In.Boss_Time) : 0;
        Figures_Show(1, left, -1, true);
    } else {
        Figures_Show(1, In.State.The_BoCi(), In.State.All_BoCi(), false);
    }
}

void C_End_Window::Defeated() {
    if (Vic_Sprite) return;
    GameSound::play("Music/Sound_Defetead.mp3");
    In.Events.Battle_Over();

    pine::Sprite* w = End_Window("Str_Def.png");
    if (!w) return;
    Vic_Again_BTN =
        Vic_Button(*w, "TryAgin.png", {145.0f, 50.0f}, 1, [this](pine::MenuItem&) { Menu_Agin(); });
    Vic_GuanQia_BTN = Vic_Button(*w, "GuanQia_Chouse.png", {270.0f, 50.0f}, 1,
                                 [this](pine::MenuItem&) { Vic_GuanQiaChouse(); });

    // The wave under way was not completed.
    const int done = In.State.The_BoCi() > 0 ? In.State.The_BoCi() - 1 : 0;
    if (ALL_MoShi == 3)
        Figures_Show(1, done, -1, true);
    else
        Figures_Show(1, done, In.State.All_BoCi(), false);
}

void C_End_Window::Figures_Show(int row, int number, int of, bool seconds) {
    pine::Sprite* w = Vic_Sprite.get();
    if (!w) return;
    const float y = row == 0 ? Level_Row_Y : Count_Row_Y;
    Row_First_Digit[static_cast<std::size_t>(row)].reset();
    float x = Figures_X;
    auto glyph = [&](const std::string& file, float width) {
        auto picture = pine::Sprite::fromFile("Help_Num/" + file + ".png");
        picture->setPosition(x + (width - Digit_Step) / 2, y);
        pine::Sprite* placed = w->add(std::move(picture), 1);
        auto& first = Row_First_Digit[static_cast<std::size_t>(row)];
        if (!first) first = pine::Handle<pine::Sprite>(placed->handle());
        x += width;
    };
    auto digits = [&](int n) {
        for (const char d : std::to_string(std::clamp(n, 0, 999))) glyph(std::string(1, d), Digit_Step);
    };
    digits(number);
    if (of >= 0) {
        x += 6;
        glyph("Slash", Digit_Step);
        x += 6;
        digits(of);
    }
    if (seconds) glyph("S", Digit_Step);
}

void C_End_Window::Victory_Num_Show(int number, pine::Vec2 point) {
    if (number < 0 || number > 999) return;
    const std::string digits = std::to_string(number);
    // Lays the digits out left to right from `point`: 42 at x 195 puts the 4 at 195 and the 2 at
    // 213.
    for (const char d : digits) {
        Victory_Num_Show_2(d - '0', point);
        point.x += 18.0f;
    }
}

void C_End_Window::Victory_Num_Show_2(int digit, pine::Vec2 point) {
    pine::Sprite* w = Vic_Sprite.get();
    if (!w) return;
    auto picture = pine::Sprite::fromFile("Help_Num/" + std::to_string(digit) + ".png");
    picture->setPosition(point);
    w->add(std::move(picture), 1);
}

// The endless loop runs on the star node itself and fires its first burst at once, then one a
// second. Each burst removes itself after a second, so they do not pile up.
void C_End_Window::Victory_Editor(pine::Node& node) {
    node.runAction(pine::repeatForever(
        pine::sequence(pine::callFunc([](pine::Node& on) {
                           auto effect = pine::ParticleSystem::fromFile("Editor/win.plist");
                           // Gives x from -125 to 124 and y from -240 to 9, relative to the star,
                           // so the bursts scatter around and below it.
                           const auto x = static_cast<float>(lrand48() % 250 - 125);
                           const auto y = static_cast<float>(lrand48() % 250 - 240);
                           effect->setPosition(x, y);
                           effect->setBlendAdditive(true);
                           effect->runAction(pine::sequence(pine::delay(1.0), pine::removeSelf()));
                           on.add(std::move(effect), 3);
                       }),
                       pine::delay(1.0))));
}

void C_End_Window::Menu_Next() {
    GameSound::play(GameSound::kButton);
    if (!Next_Open()) {
        Vic_GuanQiaChouse();
        return;
    }
    // The level goes up before the loadout scene is created, and the battle that follows loads
    // whatever level this global names.
    ALL_GuanQia_Num += 1;
    ALL_TheScene = 4;
    pine::Stage::shared().replaceScene(C_BatteryChouse::scene());
}

void C_End_Window::Menu_Agin() {
    GameSound::play(GameSound::kButton);
    if (pine::Sprite* w = Vic_Sprite.get()) w->removeFromParent();
    Vic_Sprite.reset();
    In.Events.Battle_Again();
}

void C_End_Window::Vic_GuanQiaChouse() {
    GameSound::play(GameSound::kButton);
    ALL_TheScene = 3;
    pine::Stage::shared().replaceScene(C_GuanQia_Chose::scene());
}

int C_End_Window::Battery_Open_Kind(int chapter, int level) {
    switch (chapter) {
        case 1:
            return level >= 2 && level <= 5 ? level + 1 : 0;
        case 2:
            return level >= 1 && level <= 6 ? level + 6 : 0;
        case 3:
            return level >= 1 && level <= 6 ? level + 12 : 0;
        default:
            return 0;
    }
}

bool C_End_Window::Battery_Open() {
    if (ALL_MoShi != 2) return false;
    const int kind = Battery_Open_Kind(ALL_ZhangJie_Num, ALL_GuanQia_Num);
    // ALL_BatteryOpen_Num is the highest kind opened so far, so a replayed level whose kind is not
    // above it shows nothing and lets the victory go ahead.
    if (kind == 0 || ALL_BatteryOpen_Num >= kind) return false;
    ALL_BatteryOpen_Num = kind;
    C_SaveData::Save_Now(ALL_BatteryOpen_Num);
    Battery_Open_Show(kind);
    GameSound::play(kOpenSound);
    return true;
}

void C_End_Window::Battery_Open_Show(int kind) {
    Is_Battery_Open = true;
    In.Events.Hold_Battle();
    pine::Node* layer = In.Field.get();
    if (!layer) return;
    auto portrait = pine::Sprite::fromFrame("Battery_" + std::to_string(kind) + ".png");
    portrait->setPosition(400.0f, 210.0f);
    portrait->setClock(pine::Clock::plain());  // shown over the paused battle
    pine::Sprite* w = layer->add(std::move(portrait), Reward_Z);
    Battery_Open_Sprite = pine::Handle<pine::Sprite>(w->handle());

    auto dark = std::make_unique<pine::ColorLayer>(pine::Color4{0, 0, 0, 122}, pine::Size{800.0f, 480.0f});
    dark->setPosition(-329.0f, -120.0f);
    w->add(std::move(dark), -1);
    auto title = pine::Sprite::fromFile("OutSide/New_Battery_Str.png");
    title->setAnchorPoint({0.5f, 0.0f});
    title->setPosition(71.0f, 210.0f);
    w->add(std::move(title), 1);
    for (const float angle : {-20.0f, 20.0f}) {
        auto ray = pine::Sprite::fromFile("OutSide/GetBattery_Back.png");
        ray->setAnchorPoint({0.5f, 0.0f});
        ray->setPosition(71.0f, 0.0f);
        ray->runAction(pine::rotateTo(0.5, angle));
        w->add(std::move(ray), -1);
    }
    w->add(Tap_To_Continue({71.0f, -26.0f}), 1);
}

std::unique_ptr<pine::Sprite> C_End_Window::Tap_To_Continue(pine::Vec2 at) {
    auto caption = pine::Sprite::fromFile("NewUser/Tap_Continue.png");
    caption->setPosition(at);
    // A gentle pulse, never gone: it must stay readable.
    caption->runAction(pine::repeatForever(pine::sequence(pine::fadeTo(0.8, 140), pine::fadeTo(0.8, 255))));
    return caption;
}

void C_End_Window::Battery_Open_Dismiss() {
    if (pine::Sprite* w = Battery_Open_Sprite.get()) w->removeFromParent();
    Battery_Open_Sprite.reset();
    Is_Battery_Open = false;
    // Victory can follow although Is_Over has long been set, because it checks Vic_Sprite and not
    // that flag.
    Victory();
}
