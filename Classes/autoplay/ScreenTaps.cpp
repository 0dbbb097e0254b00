#include "autoplay/ScreenTaps.h"

#include <algorithm>

#include "battle/C_Fight.h"
#include "common/AllGlobals.h"
#include "pine/MenuItem.h"
#include "pine/Stage.h"
#include "screens/C_BatteryChouse.h"
#include "screens/C_GuanQia_Chose.h"

namespace {

constexpr int kLookEvery = 4;
// Only the waits between looks count towards this: 3600 steps at 4 per look give 900 looks. The
// steps inside taps and drags come on top.
constexpr int kLimitSteps = 60 * 60;  // a minute of steps to reach the battle
constexpr int kSwipeSteps = 10;

BattleView::Button Button_Of(const ImageButton& button) {
    BattleView::Button b;
    const pine::MenuItem* item = button.item.get();
    if (!item) return b;
    b.shown = item->isVisibleInTree();
    b.greyed = !button.isTouchEnabled();
    // Full size with a small tolerance, so float rounding at the end of the opening animation does
    // not keep the button unready.
    b.ready = item->scale() >= 0.999f;
    const pine::Node* parent = item->parent();
    // An item's position is relative to its parent, while a tap needs a window point.
    b.at = parent ? parent->toWorldSpace(item->position()) : item->position();
    return b;
}

}  // namespace

ScreenView ScreenView::read() {
    ScreenView v;
    if (const C_Fight* fight = C_Fight::GetFightThis(); fight && fight->isRunning()) {
        v.screen = Screen::Battle;
        return v;
    }
    if (const C_GuanQia_Chose* select = C_GuanQia_Chose::GetThis(); select && select->isRunning()) {
        v.screen = Screen::LevelSelect;
        v.levelShown = select->Level_Shown();
        v.stripStill = select->Is_Touch_True();
        // The plate in the middle of the screen; a swipe goes across it.
        v.plateAt = {400 * ALL_w, 240 * ALL_h};
        v.swipeLeft = {250 * ALL_w, 240 * ALL_h};
        v.swipeRight = {550 * ALL_w, 240 * ALL_h};
        return v;
    }
    if (const C_BatteryChouse* loadout = C_BatteryChouse::GetThis(); loadout && loadout->isRunning()) {
        v.screen = Screen::Loadout;
        for (int k = 1; k <= C_BatteryChouse::Kind_Count; ++k)
            v.kinds.push_back({k, Button_Of(loadout->Kind_Button(k))});
        for (int s = 1; s <= loadout->Chosen_Count(); ++s) {
            v.chosen.push_back(loadout->Slot_Kind(s));
            v.chosenSlots.push_back(Button_Of(loadout->Slot_Button(s)));
        }
        v.confirm = Button_Of(loadout->Sure_Button());
    }
    return v;
}

void Open_Level_Select(int mode, int chapter) {
    // The scene call takes no arguments, so the choice of mode and chapter goes into the globals
    // before the scene is made.
    ALL_MoShi = mode;
    ALL_ZhangJie_Num = chapter;
    ALL_TheScene = 3;
    pine::Stage::shared().replaceScene(C_GuanQia_Chose::scene());
}

std::optional<std::string> Open_Battle_By_Taps(int level, const std::vector<int>& kinds, InputSink& input) {
    input.wait(1);
    for (int steps = 0; steps < kLimitSteps; steps += kLookEvery) {
        const ScreenView v = ScreenView::read();
        switch (v.screen) {
            case ScreenView::Screen::Battle:
                return std::nullopt;
            case ScreenView::Screen::LevelSelect:
                if (!v.stripStill) break;
                if (v.levelShown < level)
                    input.drag(v.swipeRight, v.swipeLeft, kSwipeSteps);
                else if (v.levelShown > level)
                    input.drag(v.swipeLeft, v.swipeRight, kSwipeSteps);
                else
                    input.tap(v.plateAt);
                break;
            case ScreenView::Screen::Loadout: {
                // The loadout offered again may hold kinds not wanted now: out with them first.
                const auto unwanted = std::find_if(v.chosen.begin(), v.chosen.end(), [&kinds](int k) {
                    return std::find(kinds.begin(), kinds.end(), k) == kinds.end();
                });
                if (unwanted != v.chosen.end()) {
                    const BattleView::Button& slot =
                        v.chosenSlots[static_cast<std::size_t>(unwanted - v.chosen.begin())];
                    if (slot.pressable()) input.tap(slot.at);
                    input.wait(kLookEvery);
                    continue;
                }
                // The next kind not in a slot yet, then confirm.
                const auto next = std::find_if(kinds.begin(), kinds.end(), [&v](int k) {
                    return std::find(v.chosen.begin(), v.chosen.end(), k) == v.chosen.end();
                });
                if (next == kinds.end()) {
                    if (v.confirm.pressable()) input.tap(v.confirm.at);
                    break;
                }
                const auto button =
                    std::find_if(v.kinds.begin(), v.kinds.end(),
                                 [next](const ScreenView::Kind& k) { return k.kind == *next; });
                if (button == v.kinds.end() || !button->button.shown)
                    return "the loadout shows no kind " + std::to_string(*next);
                if (button->button.pressable()) input.tap(button->button.at);
                break;
            }
            case ScreenView::Screen::Other:
                break;
        }
        input.wait(kLookEvery);
    }
    return "the battle was not reached through the level select and the loadout";
}
