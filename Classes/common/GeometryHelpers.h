#pragma once
// Distances and aim angles in design units (x right, y up), single precision. Turret heads,
// bullets and beams all face their targets through Apoint_Bpoint_AnlgeCount, so its float and
// double steps are fixed: change them and turrets and bullets stop agreeing.

#include "pine/Geometry.h"

// Distance from A to B: float differences and sum of squares, square root in double.
float Apoint_Bpoint_Count(pine::Vec2 A, pine::Vec2 B);
// Node rotation in degrees, clockwise from straight up, that turns something at A drawn
// pointing up towards B: up 0, right 90, down 180, left -90. NaN when A == B.
float Apoint_Bpoint_AnlgeCount(pine::Vec2 A, pine::Vec2 B);
// a / b (a beam's vertical stretch: distance over picture height). b == 0 gives infinity.
float Scale_Count(float a, float b);
// -x when x < 0, else x as it is (-0 and NaN come back unchanged).
float My_abs_Float(float x);
