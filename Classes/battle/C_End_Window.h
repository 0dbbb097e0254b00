#pragma once
// The end of a battle: the new-turret window a level may show first, the victory and defeat
// windows, the stars, and the progress a victory writes.

#include <array>
#include <memory>

#include "common/ImageButton.h"
#include "pine/Sprite.h"

class C_Battle_Events;
class C_Battle_State;
class C_NewUser_State;

class C_End_Window {
  public:
    // What the endings read: the score (lives, waves), the lesson (whether its gift was given),
    // the field layer the windows stand on, the boss time left; and the battle, told that an end
    // window is up (it stops for good), held under the new-turret window, and asked for a retry.
    struct Inputs {
        const C_Battle_State& State;
        const C_NewUser_State& Lesson;
        const pine::Handle<pine::Node>& Field;
        const float& Boss_Time;
        C_Battle_Events& Events;
    };
    explicit C_End_Window(const Inputs& inputs) : In(inputs) {}
    C_End_Window(const C_End_Window&) = delete;
    C_End_Window& operator=(const C_End_Window&) = delete;

    // --- the windows -------------------------------------------------------------------------
    // True when the level unlocked a new turret kind and its window shows; the victory then
    // waits for the tap that dismisses it.
    bool Battery_Open();
    void Battery_Open_Show(int kind);
    void Battery_Open_Dismiss();
    // "Tap to continue", softly pulsing: under every window that waits for a tap.
    static std::unique_ptr<pine::Sprite> Tap_To_Continue(pine::Vec2 at);
    // The end windows, once per battle: they stop the battle for good.
    void Victory();
    void Defeated();
    // 0..999 in the end window's digits, 18 units apart; larger numbers draw nothing.
    void Victory_Num_Show(int number, pine::Vec2 point);
    void Victory_Num_Show_2(int digit, pine::Vec2 point);
    // One row of figures in the window's figures column: row 0 the level, row 1 the waves
    // ("6 / 6": `of` >= 0) or the boss time (`seconds`: "42 s").
    void Figures_Show(int row, int number, int of, bool seconds);
    // Fireworks on the star picture, every second while the window shows.
    void Victory_Editor(pine::Node& node);
    // The window's buttons.
    void Menu_Next();
    void Menu_Agin();
    void Vic_GuanQiaChouse();

    // --- the rules ---------------------------------------------------------------------------
    // Stars of a won battle: lives left (adventure, challenge) or the share of the boss time
    // left out of `bossLimit` (boss mode).
    static int Victory_Stars(int moShi, int heroLife, float bossTime, float bossLimit);
    // Records the won level (ALL_MoShi, ALL_ZhangJie_Num, ALL_GuanQia_Num) and its best stars,
    // written and flushed at once.
    static void Victory_Save(int stars);
    // The mode has a level after the current one / that level can be played now.
    static bool Next_Exists();
    static bool Next_Open();
    // The kind an adventure level unlocks, 0 none.
    static int Battery_Open_Kind(int chapter, int level);

    pine::Handle<pine::Sprite> Vic_Sprite;  // the end window, Game_Layer z 18
    ImageButton Vic_Next_BTN;
    ImageButton Vic_GuanQia_BTN;
    ImageButton Vic_Again_BTN;
    int Vic_Stars = 0;
    // The rows' labels and the first picture of their figures, for the layout's tests.
    std::array<pine::Handle<pine::Sprite>, 2> Row_Label;
    std::array<pine::Handle<pine::Sprite>, 2> Row_First_Digit;
    bool Is_Battery_Open = false;  // the new-turret window is on screen
    pine::Handle<pine::Sprite> Battery_Open_Sprite;

  private:
    // The window both endings share: dark screen, title, mode labels and the level number.
    pine::Sprite* End_Window(const char* title);

    Inputs In;
};
