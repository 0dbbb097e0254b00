/*
 * Builds the pictures that pop up where gold or time was won and hands them to the battle world.
 * PopUp picks one of two builders by the sign of its amount; each puts a background on the layer,
 * keeps it in GetGold_Node and starts its rise. The lifetime is set before the world takes the
 * object over.
 */
#include "battle/C_GetGold.h"

#include <algorithm>
#include <cstddef>

#include "battle/C_Battle_World.h"
#include "common/DigitNumber.h"
#include "pine/Actions.h"

namespace {

constexpr int PopUp_Z = 14;
constexpr float PopUp_Time = 0.7f;

// Climbs 30 in half a second; with PopUp_Time at 0.7 the picture then rests for 0.2 seconds.
void Rise(pine::Sprite& s) {
    s.runAction(pine::moveBy(0.5, {0, 30}));
}

}  // namespace

void C_GetGold::Get_Gold(int amount, pine::Vec2 point, pine::Node& parent, int z) {
    if (amount < 0) return;
    // The widest background holds four digits; a larger reward shows its top.
    const std::vector<int> digits = DigitNumber::digitsOf(amount > 9999 ? 9999 : amount);
    const char* back = digits.size() <= 2   ? "GetGold/2point.png"
                       : digits.size() == 3 ? "GetGold/3point.png"
                                            : "GetGold/4point.png";
    auto picture = pine::Sprite::fromFile(back);
    picture->setPosition(point);
    pine::Sprite* node = parent.add(std::move(picture), z);
    // Gold_Count finds its parent through this handle, so it must be set before the digits are
    // added.
    GetGold_Node = pine::Handle<pine::Sprite>(node->handle());
    if (digits.size() == 1) {
        Gold_Count(digits[0], {38, 15});
    } else {
        // A reward of 250 puts its three digits at x 35, 45 and 55.
        for (std::size_t k = 0; k < digits.size(); ++k)
            Gold_Count(digits[k], {35.0f + 10.0f * static_cast<float>(k), 15});
    }
    Rise(*node);
}

void C_GetGold::Gold_Count(int digit, pine::Vec2 point) {
    pine::Sprite* node = GetGold_Node.get();
    auto picture = DigitNumber::makeDigit(DigitStyles::kPopUp, digit);
    if (!node || !picture) return;
    picture->setPosition(point);
    node->add(std::move(picture), 1);
}

void C_GetGold::Get_GetTime(pine::Vec2 point, pine::Node& parent, int z) {
    auto picture = pine::Sprite::fromFile("GetGold/Time.png");
    picture->setPosition(point);
    pine::Sprite* node = parent.add(std::move(picture), z);
    GetGold_Node = pine::Handle<pine::Sprite>(node->handle());
    Rise(*node);
}

void C_GetGold::PopUp(C_Battle_World& world, pine::Node& layer, pine::Vec2 at, int gold) {
    at = {std::clamp(at.x, 40.0f, 760.0f), std::clamp(at.y, 15.0f, 425.0f)};
    auto popUp = std::make_unique<C_GetGold>();
    // Zero still goes to the gold number; only a negative value picks the clock.
    if (gold >= 0)
        popUp->Get_Gold(gold, at, layer, PopUp_Z);
    else
        popUp->Get_GetTime(at, layer, PopUp_Z);
    popUp->GetGold_Time = PopUp_Time;
    world.Add_GetGold(std::move(popUp));
}
