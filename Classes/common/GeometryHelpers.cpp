/*
 * Works out the distance and the aim angle between two points, with small float helpers.
 */
#include "common/GeometryHelpers.h"

#include <cmath>

float Apoint_Bpoint_Count(pine::Vec2 A, pine::Vec2 B) {
    const float dx = A.x - B.x;
    const float dy = A.y - B.y;
    const float s = dx * dx + dy * dy;
    return static_cast<float>(std::sqrt(static_cast<double>(s)));
}

float Apoint_Bpoint_AnlgeCount(pine::Vec2 A, pine::Vec2 B) {
    // Equal x with different y divides to infinity, whose arctangent is a right angle, so a target
    // straight up gives about 0.
    const float q = My_abs_Float(A.y - B.y) / My_abs_Float(A.x - B.x);
    float t = static_cast<float>(std::atan(static_cast<double>(q)));
    t = t * 180.0f;
    // Not a more precise pi: the aim of every turret depends on this exact quotient.
    t = static_cast<float>(static_cast<double>(t) / 3.14159265);
    // t is the slope from the horizontal: B 3 right and 3 down gives 45, hence 135.
    if (B.x >= A.x) return B.y >= A.y ? 90.0f - t : 90.0f + t;
    return B.y >= A.y ? -(90.0f - t) : -(90.0f + t);
}

float Scale_Count(float a, float b) {
    return a / b;
}

float My_abs_Float(float x) {
    return x < 0.0f ? -x : x;
}
