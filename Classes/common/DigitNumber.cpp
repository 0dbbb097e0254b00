/*
 * Draws a number as a row of digit sprites and replaces the whole row on each show. The leading
 * digit goes on the parent and the rest hang on it, so it must be placed first. Parent and head
 * are held by handle and looked up again before use, as either may be gone.
 */
#include "common/DigitNumber.h"

#include <algorithm>

void DigitNumber::setParent(pine::Node* parent) {
    parent_ = parent ? pine::Handle<pine::Node>(parent->handle()) : pine::Handle<pine::Node>();
}

std::vector<int> DigitNumber::digitsOf(int value) {
    std::vector<int> digits;
    value = std::max(0, value);
    // Runs at least once, so 0 still yields a digit.
    do {
        digits.push_back(value % 10);
        value /= 10;
    } while (value > 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::unique_ptr<pine::Sprite> DigitNumber::makeDigit(const char* pictureFormat, int digit) {
    if (digit < 0 || digit > 9) return nullptr;
    std::string name = pictureFormat;
    if (auto at = name.find("%d"); at != std::string::npos)
        name.replace(at, 2, 1, static_cast<char>('0' + digit));
    return pine::Sprite::fromFile(name);
}

void DigitNumber::clear() {
    if (pine::Sprite* h = head_.get()) h->removeFromParent();
    head_.reset();
}

pine::Sprite* DigitNumber::showDigit(int digit, bool head, pine::Vec2 position) {
    auto sprite = makeDigit(style_->pictureFormat, digit);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    if (head) {
        pine::Node* parent = parent_.get();
        if (!parent) return nullptr;
        pine::Sprite* raw = parent->add(std::move(sprite), style_->headZ);
        head_ = pine::Handle<pine::Sprite>(raw->handle());
        return raw;
    }
    pine::Sprite* h = head_.get();
    // Without a head the new sprite is dropped.
    if (!h) return nullptr;
    return h->add(std::move(sprite), style_->childZ);
}

void DigitNumber::show(int value) {
    clear();
    // The upper limit is applied here, the lower in digitsOf: -5 shows as 0.
    const std::vector<int> digits = digitsOf(std::min(value, style_->maximum));
    const pine::Vec2 headAt = digits.size() == 1 ? style_->headOneDigit : style_->headManyDigits;
    if (!showDigit(digits[0], true, headAt)) return;
    for (std::size_t k = 1; k < digits.size(); ++k) {
        // For 120 in the Gold style, the 2 sits at x 27 and the 0 at 27 + 18 = 45.
        const float x = style_->firstChild.x + static_cast<float>(k - 1) * style_->step;
        showDigit(digits[k], false, {x, style_->firstChild.y});
    }
}
