#include "battle/C_Battle_State.h"

#include <algorithm>
#include <limits>

#include "pine/Check.h"

void C_Battle_State::Start(int gold, int allWaves) {
    Gold_ = std::max(gold, 0);
    Lives = Full_Lives;
    Wave = 0;
    All_Waves = allWaves;
    Over = Defeated = false;
}

void C_Battle_State::Check_Rules() const {
    PINE_CHECK(Gold_ >= 0, "the battle's gold went below zero");
    PINE_CHECK(Lives >= 0 && Lives <= Full_Lives, "the hero's lives left their range");
    PINE_CHECK(Over || !Defeated, "a defeat that did not end the battle");
}

void C_Battle_State::Show() const {
    View.Gold_Shown(Gold_);
    View.Lives_Shown(Lives);
}

void C_Battle_State::Change_Gold(int gold) {
    Gold_ = gold;
    Check_Rules();
    View.Gold_Shown(Gold_);
}

// Saturates: a level file's gold cannot wrap the counter round.
void C_Battle_State::Earn(int gold) {
    if (gold > 0)
        Change_Gold(gold > std::numeric_limits<int>::max() - Gold_ ? std::numeric_limits<int>::max()
                                                                   : Gold_ + gold);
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
    Check_Rules();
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
    Check_Rules();
    View.Battle_Lost();
}
