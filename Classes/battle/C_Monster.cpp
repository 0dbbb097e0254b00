#include "battle/C_Monster.h"

#include <cmath>
#include <limits>

#include "common/AllGlobals.h"
#include "common/GeometryHelpers.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_MonsterLoad.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"

namespace {

constexpr int Boss_Z = 1001;

// Three pictures make a loop of four frames, 1-2-3-2, so the walk swings back through the middle
// pose instead of jumping from 3 to 1. At 0.15 s a frame one round takes 0.6 s, under speed-up
// 0.28 s.
std::vector<pine::SpriteFramePtr> Walk_Frames(int monsterId) {
    auto& frames = pine::FrameCache::shared();
    auto frame = [&](const std::string& name) { return frames.frameOrPlaceholder(name); };
    const auto& one = ALL_LS_Monster_XML.Get_Monster_Name_1(monsterId);
    const auto& two = ALL_LS_Monster_XML.Get_Monster_Name_2(monsterId);
    const auto& three = ALL_LS_Monster_XML.Get_Monster_Name_3(monsterId);
    return {frame(one), frame(two), frame(three), frame(two)};
}

bool Is_Boss_Mode() {
    return ALL_MoShi == 3;
}

}  // namespace

pine::Vec2 C_Monster::Body_Centre(const pine::Sprite& picture) {
    const pine::Vec2 feet = picture.position();
    return {feet.x, feet.y + 0.4f * (picture.contentSize().height * picture.scaleY())};
}

// --- path ---------------------------------------------------------------------------------

void C_Monster::Path_Set(const _Scene_Path& path) {
    // Clears all points first, so that a shorter path leaves no tail of a longer earlier one. A
    // cleared point holds column -1, which Path_Has reads as the end.
    for (auto& point : Monster_Path) point = {};
    for (std::size_t i = 0; i < path.size() && i < Monster_Path.size(); ++i) {
        if (path[i].X < 0) break;
        Monster_Path[i] = {static_cast<float>(path[i].X), static_cast<float>(path[i].Y)};
    }
}

int C_Monster::Path_Length() const {
    int n = 0;
    while (Path_Has(n)) ++n;
    // The count stops at the first gap, and at Scene_Path_Points at the latest, because Path_Has
    // refuses that index.
    return n;
}

bool C_Monster::Path_Has(int index) const {
    // The range test comes first because it guards the array access. Column 0 is a real point;
    // only the -1 of an unset one fails.
    return index >= 0 && index < Scene_Path_Points && Monster_Path[static_cast<std::size_t>(index)].X > -1.0f;
}

pine::Vec2 C_Monster::Point_To_Design(_Monster_Point_Struct point) {
    // Cells are 60 units wide and high: column 3, row 3 gives (220, 210). An unset point (-1, -1)
    // gives (-20, -30).
    return {point.X * 60.0f + 40.0f, point.Y * 60.0f + 30.0f};
}

int C_Monster::Move_Last_Index() const {
    // Gives -1 for an empty path, which Monster_Turn checks for.
    return Path_Length() - 1;
}

// --- creation -----------------------------------------------------------------------------

void C_Monster::ADD_Monster(int monsterId, bool boss, pine::Node& parent, int z) {
    auto picture = pine::Sprite::fromFrame(ALL_LS_Monster_XML.Get_Monster_Name_1(monsterId));
    picture->setPosition(Point_To_Design(Monster_Path[0]));
    // Body_Centre counts on this anchor: 0.1 here plus its 0.4 make half the height. Change both
    // together.
    picture->setAnchorPoint({0.5f, 0.1f});
    picture->setVisible(false);
    // Reads the fields, not the `boss` argument, which only chooses the z order. Is_BOSS and
    // Is_Elite therefore have to be set before this call.
    if (!Is_BOSS && !Is_Elite) picture->setScale(0.5f);
    // The parent takes ownership here; afterwards the monster keeps only a handle, and `sprite` is
    // the way to the picture for the rest of this method.
    pine::Sprite* sprite = parent.add(std::move(picture), boss ? Boss_Z : z);
    Monster_Sprite = pine::Handle<pine::Sprite>(sprite->handle());
    Walk_Start(Monster_Walk_Delay);

    const pine::Size size = sprite->contentSize();
    auto shadow = pine::Sprite::fromFile("OutSide/Monster_YinY.png");
    shadow->setPosition(size.width / 2.0f, 0.0f);
    sprite->add(std::move(shadow), -1);

    auto bar = pine::ProgressBar::fromFile("Help_Num/Life_Bar.png");
    bar->setPercentage(100.0f);
    bar->setPosition(size.width / 2.0f, size.height);
    bar->setVisible(false);
    auto back = pine::Sprite::fromFile("Help_Num/Life_Bar_DiTu.png");
    back->setPosition(33.0f, 6.0f);
    bar->add(std::move(back), -1);
    Life_Bar = pine::Handle<pine::ProgressBar>(sprite->add(std::move(bar), 2)->handle());

    Is_Remove = false;
    Is_Move = false;
    Is_Live = true;
    // The picture already stands on point 0, so the first goal is point 1. Monster_Turn compares
    // the two columns and needs this index set before it.
    Path_Index = 1;
    Monster_Turn();
}

void C_Monster::Walk_Start(float delay) {
    pine::Sprite* sprite = Monster_Sprite.get();
    if (!sprite) return;
    // Runs without Move_Tag, so stopping the move leaves the legs going. It does not stop an
    // earlier walk loop; the speed changes call stopAllActions first so that two loops never run
    // together.
    sprite->runAction(pine::animate(Walk_Frames(Monster_ID), static_cast<double>(delay), true));
}

// --- walking ------------------------------------------------------------------------------

float C_Monster::Move_Time_Count(pine::Vec2 target) const {
    const pine::Sprite* sprite = Monster_Sprite.get();
    if (!sprite) return 0.0f;
    const float distance = Apoint_Bpoint_Count(sprite->position(), target);
    if (!(distance > 0.0f)) return 0.0f;
    const float speed = Monster_Speed;
    if (!(speed > 0.0f)) return std::numeric_limits<float>::infinity();
    return distance / speed;
}

void C_Monster::Move_Run(float duration) {
    pine::Sprite* sprite = Monster_Sprite.get();
    if (!sprite) return;
    // A leftover move under the same tag would pull towards the old target and would also hide the
    // end of the new one from Move_Finished.
    sprite->stopActionByTag(Move_Tag);
    if (std::isnan(duration)) duration = 0.0f;
    sprite->runAction(pine::tagged(pine::moveTo(static_cast<double>(duration), Move_Target), Move_Tag));
    // Both flags are set only once the action runs. Together they let Move_Finished read a missing
    // action as an arrival.
    Move_Action = true;
    Move_Stopped = false;
}

void C_Monster::Move_To(int index) {
    _Monster_Point_Struct point;
    // An index outside the array keeps the default point (-1, -1). Path_Index is not changed here;
    // callers set it themselves.
    if (index >= 0 && index < Scene_Path_Points) point = Monster_Path[static_cast<std::size_t>(index)];
    Move_Target = Point_To_Design(point);
    Move_Time = Move_Time_Count(Move_Target);
    Move_Run(Move_Time);
}

bool C_Monster::Move_Finished() const {
    const pine::Sprite* sprite = Monster_Sprite.get();
    // After a stun or pause the action is missing too, but Move_Stopped is then true, so the
    // monster waits instead of skipping to the next point.
    return Move_Action && !Move_Stopped && sprite && !sprite->actionByTag(Move_Tag);
}

void C_Monster::Monster_UpDate(float dt) {
    Move_All_Time += dt;
    // Goes on falling during a stop and may pass below zero. The end of a segment is decided by
    // the action, not by this number.
    Move_Time -= dt;
    // The bar is still shown in the frame that uses up the time: 0.01 left with a dt of 0.02 gives
    // -0.01 and a visible bar, and the next frame sets 0 and hides it.
    if (Life_Bar_Time > 0.0f) {
        Life_Bar_Time -= dt;
        if (auto* bar = Life_Bar.get()) bar->setVisible(true);
    } else {
        Life_Bar_Time = 0.0f;
        if (auto* bar = Life_Bar.get()) bar->setVisible(false);
    }
    if (Move_Finished()) Monster_MoveEnd();
    // A monster that escaped in its move end has nothing left to run.
    if (!Is_Remove) BUFF(dt);
}

void C_Monster::Monster_MoveEnd() {
    // With points 0 to 4, arriving at 4 makes this 5. Path_Has(5) fails, so the monster either
    // escapes or, in boss mode, starts again at 0.
    Path_Index += 1;
    if (Path_Has(Path_Index)) {
        Move_To(Path_Index);
    } else if (!Is_Boss_Mode()) {
        Move_Action = false;
        // Remove_Monster leaves this flag alone, so an escape can still be told from another
        // removal afterwards. The return keeps the effect and turning code below from running on a
        // removed monster.
        Out_True = true;
        Remove_Monster();
        return;
    } else {
        // Boss mode walks the path again, straight from its last point to its first.
        Path_Index = 0;
        Move_To(0);
    }
    // Has to follow Move_To, which issues the segment at the monster's own speed. In the other
    // order the new move would override a stop or a slowdown.
    if (Buff_ID > 0) Monster_Buff(Buff_ID);
    Monster_Turn();
}

void C_Monster::Monster_Turn() {
    pine::Sprite* sprite = Monster_Sprite.get();
    if (!sprite || Path_Index < 0 || Path_Index >= Scene_Path_Points) return;
    const int a = Path_Index;
    // Point 0 is walked to only when boss mode closes its loop, so the point before it is the last
    // one of the path.
    const int before = a > 0 ? a - 1 : Move_Last_Index();
    if (before < 0) return;
    const float here = Monster_Path[static_cast<std::size_t>(a)].X;
    const float last = Monster_Path[static_cast<std::size_t>(before)].X;
    // The unflipped picture faces right, towards higher columns. Going from column 5 to 3 flips
    // it.
    if (here > last) {
        sprite->setFlipX(false);
    } else if (here < last) {
        sprite->setFlipX(true);
    } else if (Path_Has(a + 1)) {
        // Vertical segment: face where the next one goes.
        const float next = Monster_Path[static_cast<std::size_t>(a) + 1].X;
        // `here` is the column of the vertical segment. If the next segment is vertical too, the
        // picture keeps the way it faced.
        if (here > next)
            sprite->setFlipX(true);
        else if (here < next)
            sprite->setFlipX(false);
    }
}

// The forced-target marker, if any, goes with the picture.
void C_Monster::Remove_Monster() {
    if (pine::Sprite* sprite = Monster_Sprite.get()) {
        // Has to be read before the picture leaves the tree; Dump reports this place afterwards. A
        // second call finds no picture and keeps the first value.
        Dead_Point = sprite->position();
        sprite->removeFromParent();
    }
    Monster_Sprite.reset();
    Move_Action = false;
    Is_Remove = true;
    Is_Move = false;
    Is_Live = false;
}

void C_Monster::Monster_JianSu(float factor) {
    pine::Sprite* sprite = Monster_Sprite.get();
    if (!sprite) return;
    if (factor <= 0.0f) {
        sprite->stopActionByTag(Move_Tag);
        if (Move_Action) Move_Stopped = true;
        return;
    }
    const float speed = factor * Monster_Speed * Buff_Speed;
    _Monster_Point_Struct point;
    if (Path_Index >= 0 && Path_Index < Scene_Path_Points)
        point = Monster_Path[static_cast<std::size_t>(Path_Index)];
    Move_Target = Point_To_Design(point);
    const float distance = Apoint_Bpoint_Count(sprite->position(), Move_Target);
    if (!(distance > 0.0f))
        Move_Time = 0.0f;
    else if (!(speed > 0.0f))
        Move_Time = std::numeric_limits<float>::infinity();
    else
        Move_Time = distance / speed;
    Move_Run(Move_Time);
}

// --- status effects -----------------------------------------------------------------------

// BUFF, the frame of the effects, is in C_Buff.cpp beside their rolling.

void C_Monster::Monster_Buff(int kind) {
    // Kinds 2 and 3 hold the monster in place. Kinds 4 to 6 pass factor 1 because their slowdown
    // is already in Buff_Speed, which Move_To leaves out. Other kinds do not touch the move.
    switch (kind) {
        case 2:
        case 3:
            Monster_JianSu(0.0f);
            break;
        case 4:
        case 5:
        case 6:
            Monster_JianSu(1.0f);
            break;
        default:
            break;
    }
}

// --- hit pictures -------------------------------------------------------------------------

void C_Monster::Monster_Editor_Pic(int batteryKind) {
    pine::Sprite* sprite = Monster_Sprite.get();
    const std::string& name = ALL_LS_Battery_XML.Get_Ediror_Name(batteryKind);
    // Kinds whose hits show nothing have no picture named.
    if (!sprite || name.empty()) return;
    auto pic = pine::Sprite::fromFile(name);
    const pine::Size size = sprite->contentSize();
    pic->setPosition(size.width / 2.0f, size.height / 2.0f);
    pic->runAction(pine::sequence(pine::scaleTo(0.2, 1.2f), pine::removeSelf()));
    Editor_Pic = pine::Handle<pine::Sprite>(sprite->add(std::move(pic), 1)->handle());
}

void C_Monster::Monster_Editor() {
    pine::Sprite* sprite = Monster_Sprite.get();
    // One marker at a time: a further hit while it turns adds nothing, until Monster_Editor_Remove
    // clears the handle.
    if (!sprite || Editor_Sprite) return;
    auto marker = pine::Sprite::fromFile("Editor/Editor.png");
    const pine::Size size = sprite->contentSize();
    marker->setPosition(size.width / 2.0f, size.height * 0.3f);
    marker->runAction(pine::repeatForever(pine::rotateBy(1.0, 360.0f)));
    Editor_Sprite = pine::Handle<pine::Sprite>(sprite->add(std::move(marker), 2)->handle());
}

void C_Monster::Monster_Editor_Remove() {
    if (auto* marker = Editor_Sprite.get()) marker->removeFromParent();
    Editor_Sprite.reset();
}

void C_Monster::Life_Bar_Show() {
    auto* bar = Life_Bar.get();
    if (!bar) return;
    // A maximum of zero shows an empty bar instead of dividing by it. 30 of 120 gives 25.
    const float percent = Monster_LifeMax > 0.0f ? Monster_Life / Monster_LifeMax * 100.0f : 0.0f;
    bar->setPercentage(percent);
}

// --- dump ---------------------------------------------------------------------------------

void C_Monster::Dump(pine::JsonWriter& json) const {
    const pine::Sprite* sprite = Monster_Sprite.get();
    const pine::Vec2 at = sprite ? sprite->position() : Dead_Point;
    json.beginObject();
    json.key("Monster_Num").value(Monster_Num);
    json.key("Monster_ID").value(Monster_ID);
    json.key("Monster_Life").value(Monster_Life);
    json.key("Monster_LifeMax").value(Monster_LifeMax);
    json.key("Monster_Speed").value(Monster_Speed);
    json.key("Path_Index").value(Path_Index);
    json.key("Move_All_Time").value(Move_All_Time);
    json.key("DeadGold").value(DeadGold);
    json.key("Buff_ID").value(Buff_ID);
    json.key("Buff1_True").value(Buff1_True);
    json.key("Is_Live").value(Is_Live);
    json.key("Is_Remove").value(Is_Remove);
    json.key("Is_Move").value(Is_Move);
    json.key("Is_BOSS").value(Is_BOSS);
    json.key("Is_Elite").value(Is_Elite);
    json.key("Monster_Chouse").value(Monster_Chouse);
    json.key("Out_True").value(Out_True);
    json.key("Flip_X").value(sprite ? sprite->flipX() : false);
    json.key("x").value(at.x);
    json.key("y").value(at.y);
    json.endObject();
}
