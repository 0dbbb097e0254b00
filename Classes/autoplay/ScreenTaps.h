#pragma once
// From the level select to the battle as a player goes: swipe the strip of levels until the level
// is in the middle, tap its plate, tap the loadout's kinds one by one, tap the confirm button.
// Like the autoplayer, it sees the screens (ScreenView) and acts by taps and drags only.

#include <optional>
#include <string>
#include <vector>

#include "autoplay/BattleView.h"
#include "autoplay/InputSink.h"

struct ScreenView {
    enum class Screen { Other, LevelSelect, Loadout, Battle };
    struct Kind {
        int kind = 0;
        BattleView::Button button;
    };

    Screen screen = Screen::Other;
    // Level select: the level in the middle, whether the strip has come to rest, where its
    // plate is and a swipe's way across it (window units).
    int levelShown = 0;
    bool stripStill = false;
    pine::Vec2 plateAt, swipeLeft, swipeRight;
    // Loadout: the kinds' buttons, the kinds in the slots and those slots' buttons, the confirm
    // button.
    std::vector<Kind> kinds;
    std::vector<int> chosen;
    std::vector<BattleView::Button> chosenSlots;
    BattleView::Button confirm;

    static ScreenView read();
};

// Opens the level select of MODE (2 adventure, 1 challenge, 3 boss) and CHAPTER (1..5), as the
// chapter select or the main menu's boss button does.
void Open_Level_Select(int mode, int chapter);

// From the level select on screen, taps through to the battle of LEVEL with these kinds. An
// error message, or nothing once the battle runs.
std::optional<std::string> Open_Battle_By_Taps(int level, const std::vector<int>& kinds, InputSink& input);
