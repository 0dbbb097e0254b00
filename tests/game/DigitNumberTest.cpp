/*
 * Reads the node tree back to check where a DigitNumber puts its digits and what becomes of them.
 * The layout test takes a style and a value per row, draws under a fresh parent and compares the
 * tree that shownOn finds. The second test draws twice under one parent, asks for a digit that
 * does not exist, then destroys the parent while the number lives on.
 */
#include <gtest/gtest.h>

#include "common/DigitNumber.h"
#include "pine/Node.h"

namespace {

struct Shown {
    int digits;
    pine::Vec2 head;
    std::vector<float> childX;
};

// The first digit hangs on the parent and the others hang on that digit, so 50 gives one head and
// one child, two digits in all.
Shown shownOn(pine::Node& parent) {
    Shown s{0, {}, {}};
    for (const auto& c : parent.children()) {
        ++s.digits;
        s.head = c->position();
        for (const auto& g : c->children()) {
            ++s.digits;
            s.childX.push_back(g->position().x);
        }
    }
    return s;
}

}  // namespace

TEST(DigitNumber, LayoutsByStyle) {
    struct Case {
        const DigitStyle* style;
        int value;
        int digits;
        pine::Vec2 head;
        std::vector<float> childX;
    };
    const Case cases[] = {
        {&DigitStyles::Gold, 0, 1, {55, 34}, {}},
        {&DigitStyles::Gold, 1234567, 6, {55, 34}, {27, 45, 63, 81, 99}},  // clamped to 999999
        {&DigitStyles::CardStock, 100, 2, {18, 8}, {27}},                  // shows 99
        {&DigitStyles::UpgradePrice, 5, 1, {26, 8}, {}},
        {&DigitStyles::SellPrice, 5, 1, {30, 8}, {}},
        {&DigitStyles::SellPrice, 50, 2, {26, 8}, {17}},
        {&DigitStyles::Wave, 7, 1, {415, 33}, {}},
        {&DigitStyles::Wave, -3, 1, {415, 33}, {}},
    };
    for (const Case& c : cases) {
        pine::Node parent;
        DigitNumber number(*c.style);
        number.setParent(&parent);
        number.show(c.value);
        pine::Node::flushRemoved();
        const Shown s = shownOn(parent);
        EXPECT_EQ(s.digits, c.digits) << c.value;
        EXPECT_EQ(s.head, c.head) << c.value;
        EXPECT_EQ(s.childX, c.childX) << c.value;
    }
}

TEST(DigitNumber, RedrawLeavesOneNumberAndSurvivesItsParent) {
    auto parent = std::make_unique<pine::Node>();
    DigitNumber number(DigitStyles::Gold);
    number.setParent(parent.get());
    number.show(120);
    number.show(4);
    // The count is taken after the flush, so it describes the tree once removals are carried out:
    // the 4 alone.
    pine::Node::flushRemoved();
    EXPECT_EQ(parent->childCount(), 1u);
    EXPECT_EQ(shownOn(*parent).digits, 1);
    // A digit that is not 0..9 makes nothing.
    EXPECT_EQ(number.showDigit(10, false, {0, 0}), nullptr);
    parent.reset();
    number.show(5);  // parent gone: nothing drawn, no crash
    EXPECT_EQ(number.head(), nullptr);
}
