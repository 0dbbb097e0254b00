// The battle's monster share: spawning a wave, releasing and walking, escapes and the hero, kills,
// and tap-to-target.

#include <algorithm>
#include <map>
#include <string>

#include "battle/C_Battery.h"
#include "battle/C_Bullet.h"
#include "battle/C_Fight.h"
#include "battle/C_GetGold.h"
#include "battle/C_Monster.h"
#include "battle/C_NewUser.h"
#include "battle/C_Prop.h"
#include "common/AllGlobals.h"
#include "common/DigitNumber.h"
#include "common/GameSound.h"
#include "common/GeometryHelpers.h"
#include "data/C_XML_MonsterLoad.h"
#include "data/C_XML_SceneLoad.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"
#include "pine/ParticleSystem.h"

namespace {

// Carries the monsters of a battle from wave data to removal. Monster_Creat fills Monster_List,
// and each frame Monster_Update first releases waiting monsters or ends the wave, then clears out
// the killed and the escaped, then walks the rest. An escape lowers Hero_Life and passes it to
// Hero_DH, which redraws the hero or starts the defeat. Monster_Num ties a monster to turrets,
// bullets and the forced target, so those references are dropped before it leaves the list. List
// order matters too, since a follower is released by how far the one before it has walked.
constexpr int Wave_First_Z = 1000;
constexpr float Release_Spacing = 80.0f;  // design units the one before has walked
constexpr float Release_Wait = 1.0f;      // seconds since the last release, for the head
constexpr int Hero_Z = 13;
constexpr int Effect_Z = 14;
// Whole number small enough for a float to hold exactly, which lets Monster_MoveOut test for it
// with != after the cast.
constexpr int NewUser_Boost_Life = 2000;

// In this mode Hero_DH returns at once, so escapes neither redraw the hero nor start the defeat
// there.
bool Is_Boss_Mode() {
    return ALL_MoShi == 3;
}

// Atlas frames stem + k + ".png" for k = first..last.
std::vector<pine::SpriteFramePtr> Frames(const std::string& stem, int first, int last) {
    std::vector<pine::SpriteFramePtr> frames;
    auto& cache = pine::FrameCache::shared();
    for (int k = first; k <= last; ++k)
        frames.push_back(cache.frameOrPlaceholder(stem + std::to_string(k) + ".png"));
    return frames;
}

constexpr float Kill_GetGold_Time = 0.7f;
constexpr int Kill_GetGold_Z = 14;

// A kill pays twice the level's gold for the monster, shown rising above its head.
void Kill_Reward(C_Fight& fight, const C_Monster& monster) {
    const int gold = 2 * monster.DeadGold;
    // Only the pop-up depends on the layer. The gold is added below in either case, so a kill
    // still pays when there is nothing to draw on.
    if (pine::Node* layer = fight.Game_Layer.get()) {
        pine::Vec2 at = monster.Dead_Point;
        // Dead_Point is the fallback. While the picture exists its own position is used, raised by
        // the scaled height: a picture 80 high at scale 0.5 puts the pop-up 40 above its position.
        if (const pine::Sprite* picture = monster.Monster_Sprite.get()) {
            at = picture->position();
            at.y += picture->contentSize().height * picture->scaleY();
        }
        // Keeps the number readable for monsters killed at the edge: a kill at x = 790 shows its
        // gold at 760.
        at.x = std::clamp(at.x, 40.0f, 760.0f);
        at.y = std::clamp(at.y, 15.0f, 425.0f);
        auto popUp = std::make_unique<C_GetGold>();
        popUp->Get_Gold(gold, at, *layer, Kill_GetGold_Z);
        popUp->GetGold_Time = Kill_GetGold_Time;
        fight.GetGold_List.push_back(std::move(popUp));
    }
    fight.Gold += gold;
    fight.Gold_Show(fight.Gold);
}

}  // namespace

// --- spawning -----------------------------------------------------------------------------

void C_Fight::Monster_Creat() {
    // The groups come out in ascending key order, and that order becomes the release order,
    // because Monster_MoveOut walks Monster_List from front to back.
    std::map<int, _Scene_Monster_Struct> groups;
    ALL_LS_Scene_XML.Get_Monster(ALL_GuanQia_Num, groups, The_BoCi);
    // z runs on across groups instead of restarting. With a group of 3 and a group of 2 the
    // monsters get 1000, 999, 998, then 997 and 996, so no two of a wave share a depth.
    int z = Wave_First_Z;
    for (const auto& [key, entry] : groups) {
        for (int n = 0; n < entry.MonsterNum; ++n) {
            ADD_Monster(entry.MonsterID, entry.BOSS, entry.Elite, entry.MonsterPath, entry.MonsterLife,
                        entry.MonsterSpeed, entry.DeadGold, z);
            --z;
        }
    }
}

// Builds one monster and appends it to Monster_List, which owns it. Life and speed are factors
// applied to the monster table's values, not absolute numbers: a table life of 200 with
// monsterLife 1.5 gives 300. Without a Monster_Layer nothing is added and Monster_Count stays as
// it was.
void C_Fight::ADD_Monster(int monsterId, bool boss, bool elite, int monsterPath, float monsterLife,
                          float monsterSpeed, int deadGold, int z) {
    pine::Node* layer = Monster_Layer.get();
    if (!layer) return;
    auto monster = std::make_unique<C_Monster>();
    monster->Monster_ID = monsterId;
    // The serial, not the list index, is what turrets and bullets remember. Indices shift whenever
    // Monster_Dead erases an entry, while this number stays with the monster.
    monster->Monster_Num = Monster_Count;
    monster->Is_BOSS = boss;
    monster->Is_Elite = elite;
    monster->DeadGold = deadGold;
    // Path 1 is matched exactly and any other value falls to Path_2. The path is set before the
    // monster's own ADD_Monster call.
    monster->Path_Set(monsterPath == 1 ? Path_1 : Path_2);
    monster->ADD_Monster(monsterId, boss, *layer, z);

    monster->Monster_LifeMax = ALL_LS_Monster_XML.Get_Monster_Life(monsterId) * monsterLife;
    monster->Monster_Life = monster->Monster_LifeMax;
    monster->Monster_Speed = ALL_LS_Monster_XML.Get_Monster_Speed(monsterId) * monsterSpeed;
    // The hit box follows the size on screen, so it can be worked out only once the picture
    // exists. Both width and height use the vertical scale, and without a picture the table values
    // stand unscaled.
    const pine::Sprite* picture = monster->Monster_Sprite.get();
    const float scale = picture ? picture->scaleY() : 1.0f;
    monster->Monster_HitH = ALL_LS_Monster_XML.Get_Monster_HitH(monsterId) * scale;
    monster->Monster_HitW = ALL_LS_Monster_XML.Get_Monster_HitW(monsterId) * scale;

    Monster_List.push_back(std::move(monster));
    Monster_Count += 1;
}

// --- the frame ----------------------------------------------------------------------------

void C_Fight::Monster_Update(float dt) {
    // Release comes before removal, so a list emptied by Monster_Dead in this frame is noticed by
    // Monster_MoveOut in the next one. Removal comes before walking, so a monster whose life ran
    // out since the last frame takes no further step.
    Monster_MoveOut();
    Monster_Dead();
    for (std::size_t i = 0; i < Monster_List.size(); ++i) {
        C_Monster& monster = *Monster_List[i];
        if (!monster.Is_Active()) continue;
        monster.Monster_UpDate(dt);
        if (!monster.Editor_Sprite) continue;
        // The hit effect stays up only while a lasting bullet (Is_ChiXu) is in flight at this very
        // monster. MB_Type 1 has to be checked along with the number, since a bullet aimed at a
        // prop uses MB_Type 2.
        bool beamed = false;
        for (const auto& bullet : Bullet_List) {
            if (bullet->Is_ChiXu && bullet->Is_Flying() && bullet->MB_Type == 1 &&
                bullet->MB_Monster == monster.Monster_Num) {
                beamed = true;
                break;
            }
        }
        if (!beamed) monster.Monster_Editor_Remove();
    }
}

// Decides what happens between monsters: an empty list leads to the next wave, the lesson gift or
// the victory, otherwise the lesson hooks run and waiting monsters are let out. It runs every
// frame, so the empty branch comes round again for as long as the list stays empty.
void C_Fight::Monster_MoveOut() {
    if (Monster_List.empty()) {
        // Is_Wave_Wait keeps the last wave from being taken as finished: even when The_BoCi equals
        // All_BoCi, an empty list then goes to Game_Begin and not to the victory.
        if (The_BoCi != All_BoCi || Is_Wave_Wait) {
            Game_Begin();
        } else if (NewUser_Gift) {
            // The building lesson gives its cards first; it clears the flag and this check
            // comes round again.
            C_NewUser::Gift(*this);
        } else {
            Victory_Begin();
        }
        return;
    }

    // Lesson hooks of chapter 1 level 2.
    const C_Monster& last = *Monster_List.back();
    // The last monster stands for the whole list. While its life reads 2000 the loop is skipped;
    // once it differs, every monster in the list is set back to a full 2000.
    if (NewUser_Boost && ALL_GuanQia_Num == 2 && The_BoCi == 1 &&
        last.Monster_Life != static_cast<float>(NewUser_Boost_Life)) {
        for (auto& monster : Monster_List) {
            monster->Monster_Life = static_cast<float>(NewUser_Boost_Life);
            monster->Monster_LifeMax = static_cast<float>(NewUser_Boost_Life);
        }
    }
    // Only once the repair step is over: the secret-weapon step must not release the pause the
    // repair step holds.
    if (NewUser_Wait && NewUser_Step == 32 && ALL_GuanQia_Num == 2 && The_BoCi == 2 && last.Is_Move) {
        NewUser_Wait = false;
        NewUser_Set();
    }

    // Lets one monster start walking. It takes over the current speed-up state, so one released
    // during fast play moves like those already out, and resetting Out_Time makes the next head
    // wait its full second again.
    auto release = [this](C_Monster& monster) {
        monster.JiaSu_True = Is_JiaSu;
        monster.Is_Move = true;
        if (pine::Sprite* picture = monster.Monster_Sprite.get()) picture->setVisible(true);
        monster.Move_To(monster.Path_Index);
        Editor_MonsterOut(C_Monster::Point_To_Design(monster.Monster_Path[0]), monster.Is_BOSS,
                          monster.Is_Elite);
        Out_Time = 0.0f;
    };
    // At most one follower is released per frame, though the head and the second monster are both
    // looked at in the same pass. Entries already walking or on their way out are stepped over.
    for (std::size_t i = 0; i < Monster_List.size(); ++i) {
        C_Monster& monster = *Monster_List[i];
        if (!monster.Is_Live || monster.Is_Remove || monster.Is_Move) continue;
        if (i == 0) {
            // Index 0 is whoever leads the list now. If the monsters in front were erased before
            // the next one came out, that one has nobody to measure against and waits for Out_Time
            // instead of for distance.
            if (Out_Time < Release_Wait) break;
            release(monster);
            continue;
        }
        const C_Monster& before = *Monster_List[i - 1];
        // Distance is speed times walking time: at speed 40 the one before needs 2 seconds to open
        // the gap of 80, at speed 80 just 1. A slow monster therefore holds back its follower for
        // longer.
        if (before.Monster_Speed * before.Move_All_Time >= Release_Spacing) {
            release(monster);
            break;
        }
    }
}

// Removes killed and escaped monsters in one pass. Each one first loses its hold on the forced
// target and its bullets, then pays gold or costs a life, and is erased last, because erasing
// destroys the object that monster refers to.
void C_Fight::Monster_Dead() {
    for (std::size_t i = 0; i < Monster_List.size();) {
        C_Monster& monster = *Monster_List[i];
        // Only an active monster can be killed, so one that has already left pays no gold even if
        // its life is at zero. An escape shows by all three flags together.
        const bool killed = monster.Is_Active() && monster.Monster_Life <= 0.0f;
        const bool escaped = monster.Is_Remove && !monster.Is_Move && !monster.Is_Live;
        if (!killed && !escaped) {
            ++i;
            continue;
        }
        // The forced target goes with it.
        if (monster.Monster_Chouse) {
            MB_Monster = 0;
            MB_Num = 0;
            if (killed) {
                if (auto* marker = MB_Sprite.get()) marker->removeFromParent();
                MB_Sprite.reset();
            }
        }
        // Catches a target number that still names this monster although its mark is gone.
        // MB_Prop_True must be false, because monsters and props are numbered separately and prop
        // 3 may exist beside monster 3.
        if (MB_Num > 0 && !MB_Prop_True && MB_Num == monster.Monster_Num) {
            MB_Sprite.reset();
            MB_Num = -1;
        }
        if (MB_Monster == monster.Monster_Num) MB_Monster = 0;

        if (killed) {
            // The reward reads the picture's position and height, so it is worked out before
            // Remove_Monster is called.
            Kill_Reward(*this, monster);
            Monster_Dead_Bullet_Remove(monster);
            monster.Remove_Monster();
            Editor_MonsterDead(monster.Dead_Point);
        } else {
            Monster_Dead_Bullet_Remove(monster);
            Editor_MonsterDead(monster.Dead_Point);
            // Leaving the list costs a life only when Out_True is set. Hero_DH gets the lowered
            // value: with 10 lives left the first such escape passes 9, which also changes the
            // hero's picture.
            if (monster.Out_True) {
                Hero_Life -= 1;
                Hero_DH(Hero_Life);
            }
        }
        // The next monster slides into index i, so i is not advanced here; advancing it would skip
        // that one until the next frame.
        Monster_List.erase(Monster_List.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// --- the hero -----------------------------------------------------------------------------

void C_Fight::Hero_DH(int life) {
    if (Is_Boss_Mode()) return;
    pine::Node* layer = Game_Layer.get();
    // Several monsters may escape in one frame and push life further below zero. Is_Defeated lets
    // the ending start once, and the half-second delay leaves the last life count on screen before
    // Defeated runs.
    if (life <= 0 && !Is_Defeated) {
        Is_Over = true;
        if (!Is_Pause) Menu_Pause();
        Hero_LifeCount(life);
        setTouchEnabled(false);
        runAction(pine::sequence(pine::delay(0.5), pine::callFunc([](pine::Node& node) {
                                     static_cast<C_Fight&>(node).Defeated();
                                 })));
        Is_Defeated = true;
    }
    // The picture changes at these three values and stays in between: 10 uses frames 1 to 5, 9
    // down to 7 use frames 6 to 10, and 6 and below use frames 11 to 15.
    if ((life == 10 || life == 9 || life == 6) && layer) {
        if (auto* old = Hero_Sprite.get()) {
            old->stopAllActions();
            old->removeFromParent();
        }
        pine::FrameCache::shared().addAtlas("Plist/Hero.plist");
        const int k = life == 10 ? 1 : life == 9 ? 6 : 11;
        auto frames = Frames("Hero_", k, k + 4);
        // Frames 4, 3 and 2 are added again so the loop swings back: 1 2 3 4 5 4 3 2, then 1
        // again. Neither end is shown twice in a row.
        frames.push_back(frames[3]);
        frames.push_back(frames[2]);
        frames.push_back(frames[1]);
        auto hero = pine::Sprite::fromFrame("Hero_1.png");
        hero->setPosition(Hero_Point);
        hero->setAnchorPoint({0.5f, 0.0f});
        hero->runAction(pine::animate(std::move(frames), 0.1, true));
        Hero_Sprite = pine::Handle<pine::Sprite>(layer->add(std::move(hero), Hero_Z)->handle());
        Hero_Editor();
    }
    // Clearing NewUser_Ready makes this lesson step start once, even if Hero_DH is called again
    // with the same life.
    if (life == 4 && NewUser_Prop && NewUser_Ready) {
        NewUser_Wait = true;
        NewUser_Ready = false;
        NewUser_Step = 30;
        NewUser_Set();
    }
    // The defeat branch has shown its count already, so zero and below are left out here.
    if (life > 0) Hero_LifeCount(life);
}

// Shows the remaining lives at the hero and replaces the previous count, so quick losses do not
// stack pictures. The full value of 10 is shown without the hit sound, since nothing was lost.
void C_Fight::Hero_LifeCount(int life) {
    pine::Node* layer = Game_Layer.get();
    if (!layer) return;
    if (life != 10) GameSound::play("Music/Sound_HeroHit.mp3");
    if (auto* old = Hero_LifeShow.get()) old->removeFromParent();
    auto show = pine::Sprite::fromFile("GetGold/HeroLife.png");
    const pine::Sprite* hero = Hero_Sprite.get();
    show->setPosition(hero ? hero->position() : Hero_Point);
    Hero_LifeShow = pine::Handle<pine::Sprite>(layer->add(std::move(show), Hero_Z)->handle());
    // The two digits are fixed as 1 and 0, so this branch suits a maximum of 10. A higher maximum
    // would need real digit splitting.
    if (life > 9) {
        Hero_LifeCount_2(1, {35.0f, 15.0f});
        Hero_LifeCount_2(0, {45.0f, 15.0f});
    } else {
        Hero_LifeCount_2(life, {38.0f, 15.0f});
    }
}

// Adds one digit as a child of the life picture. Positions are therefore local to that picture,
// and the digit disappears together with it.
void C_Fight::Hero_LifeCount_2(int digit, pine::Vec2 position) {
    pine::Sprite* show = Hero_LifeShow.get();
    if (!show) return;
    auto picture = DigitNumber::makeDigit(DigitStyles::kPopUp, digit);
    if (!picture) return;
    picture->setPosition(position);
    show->add(std::move(picture), 1);
}

void C_Fight::Hero_Editor() {
    pine::Node* layer = Game_Layer.get();
    if (!layer) return;
    auto effect = pine::ParticleSystem::fromFile("Editor/korvalune.plist");
    effect->setPosition(Hero_Point.x, Hero_Point.y + 50.0f);
    effect->setBlendAdditive(true);
    effect->setEndSpin(100.0f);
    effect->setScale(2.0f);
    effect->runAction(pine::sequence(pine::delay(1.0), pine::removeSelf()));
    layer->add(std::move(effect), Effect_Z);
}

// --- effects ------------------------------------------------------------------------------

void C_Fight::Editor_MonsterOut(pine::Vec2 point, bool boss, bool elite) {
    (void)boss;
    (void)elite;
    // Both flags are ignored, so bosses and elites appear with the same effect as others. Fading
    // and turning share one second, after which the picture removes itself.
    pine::Node* layer = Game_Layer.get();
    if (!layer) return;
    GameSound::play("Music/Sound_MonsterOut.mp3");
    auto picture = pine::Sprite::fromFile("OutSide/Monster_Out.png");
    picture->setPosition(point.x, point.y + 30.0f);
    picture->runAction(
        pine::sequence(pine::spawn(pine::fadeOut(1.0), pine::rotateBy(1.0, 90.0f)), pine::removeSelf()));
    layer->add(std::move(picture), Effect_Z);
}

// Plays six frames of 0.05 seconds, 0.3 in all, and removes itself. Destroyed props use it too,
// which is why it takes a point and not a monster.
void C_Fight::Editor_MonsterDead(pine::Vec2 point) {
    pine::Node* layer = Game_Layer.get();
    if (!layer) return;
    auto frames = Frames("Monster_Dead_", 1, 6);
    // The first frame is read here, before the list is moved into the animation; the other way
    // round it would read an emptied vector.
    auto picture = std::make_unique<pine::Sprite>(frames.front());
    picture->setPosition(point);
    picture->runAction(pine::sequence(pine::animate(std::move(frames), 0.05, false), pine::removeSelf()));
    layer->add(std::move(picture), Effect_Z);
}

// --- tap-to-target ------------------------------------------------------------------------

bool C_Fight::Chouse_Monster_PD(pine::Vec2 point) {
    // Returns true when the tap was used up by a monster. Where pictures overlap, the first hit in
    // list order wins, which is the one spawned earlier.
    for (auto& entry : Monster_List) {
        C_Monster& monster = *entry;
        if (!monster.Is_Active()) continue;
        pine::Sprite* picture = monster.Monster_Sprite.get();
        if (!picture) continue;
        const pine::Vec2 p = picture->position();
        const float w = picture->contentSize().width * picture->scaleX();
        const float h = picture->contentSize().height * picture->scaleY();
        // The box sits around a point 0.4 of the height above the position. With y = 200 and a
        // height of 100 the centre is 240 and taps from 190 to 290 count.
        const pine::Vec2 centre{p.x, p.y + 0.4f * h};
        if (My_abs_Float(point.x - centre.x) > w / 2.0f || My_abs_Float(point.y - centre.y) > h / 2.0f)
            continue;

        if (monster.Monster_Chouse) {
            // A second tap on the marked monster cancels the forced target altogether.
            if (auto* marker = MB_Sprite.get()) marker->removeFromParent();
            MB_Sprite.reset();
            monster.Monster_Chouse = false;
            MB_Monster = 0;
            MB_Num = -1;
            // Only turrets aimed at this monster let go. Those that have picked another one keep
            // firing at it.
            for (auto& battery : Battery_List) {
                if (battery->Is_Live && battery->MB_Type == 1 && battery->MB_Monster == monster.Monster_Num) {
                    battery->MB_Type = 0;
                    battery->MB_Monster = 0;
                }
            }
            return true;
        }
        for (auto& prop : Prop_List) {
            if (prop->Prop_Chouse) {
                prop->Prop_Chouse = false;
                break;
            }
        }
        // The steps from here move the forced target over: the old prop and monster marks are
        // cleared first, because the rest of the code relies on at most one being marked.
        MB_Prop = 0;
        for (auto& other : Monster_List) {
            if (other->Monster_Chouse) {
                other->Monster_Chouse = false;
                break;
            }
        }
        MB_Prop_True = false;
        MB_Num = monster.Monster_Num;
        monster.Monster_Chouse = true;
        MB_Monster = monster.Monster_Num;
        MB_Chouse_Show(*picture, monster.Is_BOSS || monster.Is_Elite ? 1.0f : 2.0f);
        // Turrets still shooting at a prop are freed, so that they can turn to monsters. Those
        // already on a monster are not touched here.
        for (auto& battery : Battery_List) {
            if (battery->MB_Type == 2) {
                battery->MB_Type = 0;
                battery->MB_Prop = 0;
            }
        }
        return true;
    }
    return false;
}

// Hangs the marker on the monster's picture, so it moves along without further code. The position
// is in the picture's own units, top middle, and the picture's scale multiplies with the one given
// here.
void C_Fight::MB_Chouse_Show(pine::Sprite& picture, float scale) {
    if (auto* old = MB_Sprite.get()) old->removeFromParent();
    auto marker = pine::Sprite::fromFile("Help_Num/MB_Tu.png");
    const pine::Size size = picture.contentSize();
    marker->setPosition(size.width / 2.0f, size.height);
    marker->setScale(scale);
    MB_Sprite = pine::Handle<pine::Sprite>(picture.add(std::move(marker), 0)->handle());
}
