#include <gtest/gtest.h>

#include <cmath>

#include "common/GeometryHelpers.h"

namespace {

using pine::Vec2;

struct Angle_Case {
    Vec2 B;
    float Expected;
};

TEST(GeometryHelpers, AngleIsClockwiseFromStraightUp) {
    const Vec2 A{100, 100};
    const Angle_Case cases[] = {
        {{200, 100}, 90.0f}, {{100, 200}, 0.0f}, {{100, 0}, 180.0f}, {{0, 100}, -90.0f},
        {{200, 200}, 45.0f}, {{0, 0}, -135.0f},  {{200, 0}, 135.0f}, {{0, 200}, -45.0f},
    };
    for (const Angle_Case& c : cases)
        EXPECT_FLOAT_EQ(Apoint_Bpoint_AnlgeCount(A, c.B), c.Expected) << c.B.x << "," << c.B.y;
}

// Bit-exact results of the float / double steps with the divisor 3.14159265, worked out
// independently. The first two change with a more precise pi; the others change when the
// steps are done in double and narrowed once.
TEST(GeometryHelpers, AngleFollowsTheExactSteps) {
    const Vec2 A{100, 100};
    const Angle_Case cases[] = {
        {{101, 193}, 0x1.3b6cp-1f},  {{98, 147}, -0x1.37e4p+1f},  {{101, 102}, 0x1.a90a7p+4f},
        {{96, 191}, -0x1.4229p+1f},  {{103, 191}, 0x1.e3608p+0f}, {{101, 98}, 0x1.32deb2p+7f},
        {{99, 97}, -0x1.43214ep+7f},
    };
    for (const Angle_Case& c : cases)
        EXPECT_EQ(Apoint_Bpoint_AnlgeCount(A, c.B), c.Expected) << c.B.x << "," << c.B.y;
}

TEST(GeometryHelpers, AngleToTheOriginItselfIsNaN) {
    EXPECT_TRUE(std::isnan(Apoint_Bpoint_AnlgeCount({37, 5}, {37, 5})));
}

TEST(GeometryHelpers, Distance) {
    EXPECT_EQ(Apoint_Bpoint_Count({7, 9}, {7, 9}), 0.0f);
    EXPECT_EQ(Apoint_Bpoint_Count({0, 0}, {3, 4}), 5.0f);
    EXPECT_EQ(Apoint_Bpoint_Count({3, 4}, {0, 0}), 5.0f);
    // The sum of squares is rounded to float before the square root.
    EXPECT_EQ(Apoint_Bpoint_Count({0, 0}, {4099, 37}), 0x1.0032aap+12f);
}

TEST(GeometryHelpers, ScaleAndAbs) {
    EXPECT_EQ(Scale_Count(300.0f, 120.0f), 2.5f);
    EXPECT_TRUE(std::isinf(Scale_Count(1.0f, 0.0f)));
    EXPECT_EQ(My_abs_Float(-2.5f), 2.5f);
    EXPECT_EQ(My_abs_Float(2.5f), 2.5f);
    EXPECT_TRUE(std::signbit(My_abs_Float(-0.0f)));
    EXPECT_TRUE(std::isnan(My_abs_Float(std::nanf(""))));
}

}  // namespace
