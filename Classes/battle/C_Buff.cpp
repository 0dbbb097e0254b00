#include "battle/C_Buff.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "battle/C_Battle_Random.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "data/C_XML_BuffLoad.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"

namespace {

constexpr int Burn_Kind = 1;
constexpr double Buff_Frame_Delay = 0.05;

// Collects the first `count` pictures of a record, at most the six names it has. The array holds
// addresses of the table's own strings, so no names are copied.
std::vector<pine::SpriteFramePtr> Buff_Frames(int kind, int level, int count) {
    const std::string* names[] = {
        &ALL_LS_Buff_XML.Get_Buff_PicName1(kind, level), &ALL_LS_Buff_XML.Get_Buff_PicName2(kind, level),
        &ALL_LS_Buff_XML.Get_Buff_PicName3(kind, level), &ALL_LS_Buff_XML.Get_Buff_PicName4(kind, level),
        &ALL_LS_Buff_XML.Get_Buff_PicName5(kind, level), &ALL_LS_Buff_XML.Get_Buff_PicName6(kind, level)};
    std::vector<pine::SpriteFramePtr> frames;
    auto& cache = pine::FrameCache::shared();
    for (int k = 0; k < count && k < 6; ++k) frames.push_back(cache.frameOrPlaceholder(*names[k]));
    return frames;
}

// The picture of an effect kind on the monster picture `on`, at z 1.
pine::Handle<pine::Sprite> Buff_Picture(pine::Sprite& on, int kind, int level) {
    const pine::Size size = on.contentSize();
    // Kinds 1 and 3 are animated, the others show a single picture. The count is never 0, which
    // frames.front() below relies on.
    const int count = kind == 1 ? 6 : kind == 3 ? 5 : 1;
    auto frames = Buff_Frames(kind, level, count);
    auto picture = std::make_unique<pine::Sprite>(frames.front());
    switch (kind) {
        case 1:
            // Positions are in the monster picture's own coordinates, so the effect moves along
            // with it. On a picture of 100 x 100 the flame sits at (50, 70).
            picture->setPosition(size.width / 2.0f, 0.7f * size.height);
            picture->runAction(pine::animate(std::move(frames), Buff_Frame_Delay, true));
            break;
        case 3:
            picture->setPosition(size.width / 2.0f, size.height);
            picture->runAction(pine::animate(std::move(frames), Buff_Frame_Delay, true));
            break;
        case 4:
            picture->setPosition(size.width / 2.0f, size.height);
            // Half a second up and growing, half a second down and shrinking. The two moves cancel
            // out, so the picture does not drift however long it repeats.
            picture->runAction(pine::repeatForever(
                pine::sequence(pine::spawn(pine::moveBy(0.5, {0, 20}), pine::scaleTo(0.5, 1.3f)),
                               pine::spawn(pine::moveBy(0.5, {0, -20}), pine::scaleTo(0.5, 1.0f)))));
            break;
        case 6:
            picture->setPosition(size.width / 2.0f, 0.1f * size.height);
            picture->runAction(pine::repeatForever(
                pine::sequence(pine::scaleTo(0.5, 1.0f, 0.7f), pine::scaleTo(0.5, 1.0f, 1.0f))));
            break;
        default:  // 2, 5: at the feet
            picture->setPosition(size.width / 2.0f, 0.1f * size.height);
            break;
    }
    return pine::Handle<pine::Sprite>(on.add(std::move(picture), 1)->handle());
}

}  // namespace

void Buff_To_Them(C_Battle_Random& dice, C_Prop* prop, C_Monster* monster, int kind, int level) {
    const int roll = dice.Roll(100);
    if (roll >= ALL_LS_Buff_XML.Get_BaiFenBi(kind, level)) return;
    const float time = ALL_LS_Buff_XML.Get_Buff_Time(kind, level);
    if (prop) {
        if (kind != Burn_Kind) return;
        if (prop->Buff_ID != Burn_Kind || time > prop->Buff_Time) {
            prop->Buff_ID = Burn_Kind;
            prop->Buff_Level = level;
            prop->Buff_Time = time;
        }
        return;
    }
    if (!monster) return;
    if (kind == Burn_Kind) {
        if (monster->Buff1_True != 1 || time > monster->Buff1_Time) {
            monster->Buff1_True = 1;
            monster->Buff1_Level = level;
            monster->Buff1_Time = time;
        }
        return;
    }
    if (kind < 2 || kind > 6) return;
    if (monster->Buff_ID > 0) {
        // One stopping or slowing effect at a time: only the same kind is refreshed, and only
        // to a longer time.
        if (monster->Buff_ID == kind && time > monster->Buff_Time) {
            monster->Buff_Level = level;
            monster->Buff_Time = time;
        }
        return;
    }
    monster->Buff_ID = kind;
    monster->Buff_Level = level;
    monster->Buff_Time = time;
}

// Runs one frame of both effects. Each one ends on the frame after its time has run out: 0.01 s
// left and a dt of 0.02 s give -0.01 now, and the next call clears it.
void C_Monster::BUFF(float dt) {
    pine::Sprite* picture = Monster_Sprite.get();
    if (Buff_Time > 0.0f) {
        Buff_Time -= dt;
        // A missing picture marks an effect that has not been started, so the speed is changed
        // once, together with hanging up the picture. Without a picture of the monster the start
        // waits.
        if (!Buff_Sprite && picture && Buff_ID > 0) {
            Buff_Sprite = Buff_Picture(*picture, Buff_ID, Buff_Level);
            if (Buff_ID == 2 || Buff_ID == 3) {
                Monster_JianSu(0.0f);
            } else if (Buff_ID >= 4 && Buff_ID <= 6) {
                Buff_Speed = ALL_LS_Buff_XML.Get_Buff_Speed(Buff_ID, Buff_Level);
                Monster_JianSu(1.0f);
            }
        }
    } else if (Buff_ID > 0 && picture) {
        if (pine::Sprite* effect = Buff_Sprite.get()) effect->removeFromParent();
        Buff_Sprite.reset();
        Buff_ID = 0;
        Buff_Level = 0;
        Buff_Time = 0.0f;
        // The factor goes back to 1 before the speed is set again, so that nothing of the slowing
        // remains.
        Buff_Speed = 1.0f;
        Monster_JianSu(1.0f);
    }

    if (Buff1_Time > 0.0f) {
        Buff1_Time -= dt;
        if (Buff1_True == 1 && picture) {
            if (!Buff1_Sprite) Buff1_Sprite = Buff_Picture(*picture, Burn_Kind, Buff1_Level);
            // The table value is life per second: 20 at a dt of 0.05 s takes 1. Life may drop to
            // zero or below here; this function does not act on that.
            Monster_Life -= ALL_LS_Buff_XML.Get_Buff_Life(Burn_Kind, Buff1_Level) * dt;
            Life_Bar_Show();
            Life_Bar_Time = 2.0f;
        }
    } else if (Buff1_True == 1) {
        if (pine::Sprite* effect = Buff1_Sprite.get(); effect && picture) effect->removeFromParent();
        Buff1_Sprite.reset();
        Buff1_True = 0;
        Buff1_Level = 0;
        Buff1_Time = 0.0f;
    }
}
