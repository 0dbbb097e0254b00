#pragma once
// Numbers drawn from one picture per decimal digit. A display keeps its head digit; the other
// digits are children of the head, so removing the head removes the whole number.
//
// Most displays differ only in their parameters (DigitStyle); the owners keep their own
// operation names (Gold_Show, ...) as thin calls into a DigitNumber.

#include <string>
#include <vector>

#include "pine/Node.h"
#include "pine/Sprite.h"

struct DigitStyle {
    const char* pictureFormat;  // "%d" stands for the digit, e.g. "Help_Num/%d.png"
    int maximum;                // larger values show the maximum
    int headZ;                  // z of the head digit on its parent
    pine::Vec2 headOneDigit;    // head position for a one-digit number
    pine::Vec2 headManyDigits;  // head position for longer numbers
    pine::Vec2 firstChild;      // the second digit, in the head's own space
    float step;                 // between further digits
    int childZ = 0;
};

namespace DigitStyles {
// Picture sets.
inline constexpr const char* kPlain = "Help_Num/%d.png";
inline constexpr const char* kSmallGold = "Help_Num/Gold_%d.png";
inline constexpr const char* kPopUp = "GetGold/%d.png";
inline constexpr const char* kBoss = "Boss_Num/%d.png";

inline constexpr DigitStyle Gold{kPlain, 999999, 1, {55, 34}, {55, 34}, {27, 10}, 18, 1};
inline constexpr DigitStyle AllWaves{kPlain, 99, 0, {470, 33}, {460, 33}, {27, 10}, 18};
inline constexpr DigitStyle Wave{kPlain, 99, 0, {415, 33}, {403, 33}, {27, 10}, 18};
inline constexpr DigitStyle CardStock{kPlain, 99, 1, {28, 8}, {18, 8}, {27, 10}, 18};
inline constexpr DigitStyle SmallCardStock{kSmallGold, 99, 1, {30, 8}, {24, 8}, {18, 6.5f}, 11};
inline constexpr DigitStyle UpgradePrice{kSmallGold, 999, 1, {26, 8}, {26, 8}, {17, 6.5f}, 11};
inline constexpr DigitStyle SellPrice{kSmallGold, 999, 1, {30, 8}, {26, 8}, {17, 6.5f}, 11};
}  // namespace DigitStyles

class DigitNumber {
  public:
    explicit DigitNumber(const DigitStyle& style) : style_(&style) {}

    // Where the head goes. Held by handle: the parent may go away with its screen.
    void setParent(pine::Node* parent);
    pine::Node* parent() const { return parent_.get(); }

    // Redraws the number: the old one goes, the value is clamped, digits most significant first.
    void show(int value);
    // One digit picture (0..9; anything else makes nothing). As head: stored, placed at
    // `position` on the parent at the head z. Otherwise: a child of the head at `position` in
    // the head's space.
    pine::Sprite* showDigit(int digit, bool head, pine::Vec2 position);
    // Removes the number shown, if any.
    void clear();
    pine::Sprite* head() const { return head_.get(); }

    // Decimal digits of a value >= 0, most significant first; 0 gives {0}.
    static std::vector<int> digitsOf(int value);
    // The picture of one digit of a set; null for a value outside 0..9.
    static std::unique_ptr<pine::Sprite> makeDigit(const char* pictureFormat, int digit);

  private:
    const DigitStyle* style_;
    pine::Handle<pine::Node> parent_;
    pine::Handle<pine::Sprite> head_;
};
