#include "battle/C_Battle_State.h"

#include <algorithm>

void C_Battle_State::Start(int gold, int allWaves) {
    Gold_ = std::max(gold, 0);
    Lives = Full_Lives;
    Wave = 0;
    All_Waves = allWaves;
    Over = Defeated = false;
}

void C_Battle_State::Show() const {
    View.Gold_Shown(Gold_);
    View.Lives_Shown(Lives);
}

void C_Battle_State::Change_Gold(int gold) {
    Gold_ = gold;
    View.Gold_Shown(Gold_);
}

void C_Battle_State::Earn(int gold) {
    if (gold > 0) Change_Gold(Gold_ + gold);
}

bool C_Battle_State::Spend(int price) {
    if (price < 0 || !Can_Afford(price)) return false;
    Change_Gold(Gold_ - price);
    return true;
}

void C_Battle_State::Refund(int gold) {
    Earn(gold);
}

void C_Battle_State::Lose_Life() {
    if (Lives <= 0) return;
    Lives -= 1;
    // The defeat first: the last life's picture shows over a battle already stopped.
    if (Lives == 0) Lose();
    View.Lives_Shown(Lives);
}

void C_Battle_State::Restore_Lives() {
    Lives = Full_Lives;
    View.Lives_Shown(Lives);
}

void C_Battle_State::Next_Wave() {
    Wave += 1;
}

void C_Battle_State::Wave_Arrives() const {
    View.Wave_Shown(Wave);
}

void C_Battle_State::Win() {
    if (Over) return;
    Over = true;
    View.Battle_Won();
}

void C_Battle_State::Lose() {
    if (Over) return;
    Over = true;
    Defeated = true;
    View.Battle_Lost();
}
