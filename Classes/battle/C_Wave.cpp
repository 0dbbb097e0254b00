#include "battle/C_Wave.h"

#include <algorithm>
#include <map>
#include <string>

#include "battle/C_Battery.h"
#include "battle/C_Battle_Events.h"
#include "battle/C_Battle_State.h"
#include "battle/C_Battle_World.h"
#include "battle/C_Bullet_Fly.h"
#include "battle/C_GetGold.h"
#include "battle/C_MB_Target.h"
#include "battle/C_Monster.h"
#include "battle/C_NewUser_State.h"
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

constexpr int Wave_First_Z = 1000;
constexpr float Release_Spacing = 80.0f;  // design units the one before has walked
constexpr float Release_Wait = 1.0f;      // seconds since the last release, for the head
constexpr int Hero_Z = 13;
constexpr int Effect_Z = 14;
constexpr int NewUser_Boost_Life = 2000;

bool Is_Boss_Mode() {
    return ALL_MoShi == 3;
}

// Atlas frames stem + k + ".png" for k = first..last.
std::vector<pine::SpriteFramePtr> Frames(const std::string& stem, int first, int last) {
    // Both ends are included and a frame not found becomes a placeholder, so the result has last -
    // first + 1 entries. Hero_DH indexes into it and Editor_MonsterDead takes its front on that
    // basis.
    std::vector<pine::SpriteFramePtr> frames;
    auto& cache = pine::FrameCache::shared();
    for (int k = first; k <= last; ++k)
        frames.push_back(cache.frameOrPlaceholder(stem + std::to_string(k) + ".png"));
    return frames;
}

// A kill pays twice the level's gold for the monster, shown rising above its head.
void Kill_Reward(C_Battle_World& world, C_Battle_State& state, pine::Node* layer, const C_Monster& monster) {
    const int gold = 2 * monster.DeadGold;
    if (layer) {
        pine::Vec2 at = monster.Dead_Point;
        if (const pine::Sprite* picture = monster.Monster_Sprite.get()) {
            at = picture->position();
            at.y += picture->contentSize().height * picture->scaleY();
        }
        C_GetGold::PopUp(world, *layer, at, gold);
    }
    state.Earn(gold);
}

}  // namespace

void C_Wave::Monster_Creat() {
    std::map<int, _Scene_Monster_Struct> groups;
    ALL_LS_Scene_XML.Get_Monster(ALL_GuanQia_Num, groups, In.State.The_BoCi());
    int z = Wave_First_Z;
    for (const auto& [key, entry] : groups) {
        for (int n = 0; n < entry.MonsterNum; ++n) {
            ADD_Monster(entry.MonsterID, entry.BOSS, entry.Elite, entry.MonsterPath, entry.MonsterLife,
                        entry.MonsterSpeed, entry.DeadGold, z);
            --z;
        }
    }
}

void C_Wave::ADD_Monster(int monsterId, bool boss, bool elite, int monsterPath, float monsterLife,
                         float monsterSpeed, int deadGold, int z) {
    pine::Node* layer = In.Monster_Layer.get();
    if (!layer) return;
    auto monster = std::make_unique<C_Monster>();
    monster->Monster_ID = monsterId;
    monster->Monster_Num = In.World.Monster_Count;
    monster->Is_BOSS = boss;
    monster->Is_Elite = elite;
    monster->DeadGold = deadGold;
    monster->Path_Set(monsterPath == 1 ? In.Path_1 : In.Path_2);
    monster->ADD_Monster(monsterId, boss, *layer, z);

    monster->Monster_LifeMax = ALL_LS_Monster_XML.Get_Monster_Life(monsterId) * monsterLife;
    monster->Monster_Life = monster->Monster_LifeMax;
    monster->Monster_Speed = ALL_LS_Monster_XML.Get_Monster_Speed(monsterId) * monsterSpeed;
    const pine::Sprite* picture = monster->Monster_Sprite.get();
    const float scale = picture ? picture->scaleY() : 1.0f;
    monster->Monster_HitH = ALL_LS_Monster_XML.Get_Monster_HitH(monsterId) * scale;
    monster->Monster_HitW = ALL_LS_Monster_XML.Get_Monster_HitW(monsterId) * scale;

    In.World.Add_Monster(std::move(monster));
    In.World.Monster_Count += 1;
}

void C_Wave::Monster_Update(float dt) {
    Monster_MoveOut();
    Monster_Dead();
    for (const auto& entry : In.World.Monsters()) {
        C_Monster& monster = *entry;
        if (!monster.Is_Active()) continue;
        monster.Monster_UpDate(dt);
        if (monster.Editor_Sprite && !In.World.Is_Beamed(1, monster.Monster_Num))
            monster.Monster_Editor_Remove();
    }
}

void C_Wave::Monster_MoveOut() {
    if (In.World.Monsters().empty()) {
        if (In.State.The_BoCi() != In.State.All_BoCi() || In.Is_Wave_Wait) {
            In.Events.Wave_Wanted();
        } else if (In.Lesson.NewUser_Gift()) {
            // The building lesson gives its cards first; it clears the flag and this check
            // comes round again.
            In.Events.Lesson_Gift_Due();
        } else {
            In.State.Win();
        }
        return;
    }

    // Lesson hooks of chapter 1 level 2.
    const C_Monster& last = *In.World.Monsters().back();
    if (In.Lesson.NewUser_Boost() && ALL_GuanQia_Num == 2 && In.State.The_BoCi() == 1 &&
        last.Monster_Life != static_cast<float>(NewUser_Boost_Life)) {
        for (auto& monster : In.World.Monsters()) {
            monster->Monster_Life = static_cast<float>(NewUser_Boost_Life);
            monster->Monster_LifeMax = static_cast<float>(NewUser_Boost_Life);
        }
    }
    // Only once the repair step is over: the secret-weapon step must not release the pause the
    // repair step holds.
    if (In.Lesson.NewUser_Wait() && In.Lesson.NewUser_Step() == C_NewUser_State::Step_Wait_Second_Wave &&
        ALL_GuanQia_Num == 2 && In.State.The_BoCi() == 2 && last.Is_Move) {
        In.Lesson.Second_Wave_Came();
        In.Events.Lesson_Step_Done();
    }

    auto release = [this](C_Monster& monster) {
        monster.Is_Move = true;
        if (pine::Sprite* picture = monster.Monster_Sprite.get()) picture->setVisible(true);
        monster.Move_To(monster.Path_Index);
        Editor_MonsterOut(C_Monster::Point_To_Design(monster.Monster_Path[0]), monster.Is_BOSS,
                          monster.Is_Elite);
        In.Out_Time = 0.0f;
    };
    const auto monsters = In.World.Monsters();
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        C_Monster& monster = *monsters[i];
        if (!monster.Is_Live || monster.Is_Remove || monster.Is_Move) continue;
        if (i == 0) {
            if (In.Out_Time < Release_Wait) break;
            release(monster);
            continue;
        }
        const C_Monster& before = *monsters[i - 1];
        if (before.Monster_Speed * before.Move_All_Time >= Release_Spacing) {
            release(monster);
            break;
        }
    }
}

void C_Wave::Monster_Dead() {
    for (const auto& entry : In.World.Monsters()) {
        C_Monster& monster = *entry;
        if (monster.Is_Finished) continue;
        const bool killed = monster.Is_Active() && monster.Monster_Life <= 0.0f;
        const bool escaped = monster.Is_Remove && !monster.Is_Move && !monster.Is_Live;
        if (killed || escaped) Monster_End(monster, killed);
    }
}

// The forced target goes with it; a kill pays, an escape costs the hero a life.
void C_Wave::Monster_End(C_Monster& monster, bool killed) {
    In.Target.Monster_Gone(monster);
    if (killed) {
        Kill_Reward(In.World, In.State, In.Field.get(), monster);
        In.Fly.Monster_Dead_Bullet_Remove(monster);
        monster.Remove_Monster();
        Editor_MonsterDead(monster.Dead_Point);
    } else {
        In.Fly.Monster_Dead_Bullet_Remove(monster);
        Editor_MonsterDead(monster.Dead_Point);
        // The card lesson's own tough monsters take the hero down to its repair step; once the
        // repair was asked for, those still walking cost nothing, so the lesson costs no star.
        const bool lessonMonster = In.Lesson.NewUser_Prop() && !In.Lesson.NewUser_Ready() &&
                                   monster.Monster_LifeMax == static_cast<float>(NewUser_Boost_Life);
        if (monster.Out_True && !lessonMonster) In.State.Lose_Life();
    }
    monster.Is_Finished = true;
}

void C_Wave::Hero_DH(int life) {
    if (Is_Boss_Mode()) return;
    pine::Node* layer = In.Field.get();
    // The last life's counter shows over the defeat the battle's state has begun.
    if (life <= 0) Hero_LifeCount(life);
    if ((life == 10 || life == 9 || life == 6) && layer) {
        if (auto* old = Hero_Sprite.get()) {
            old->stopAllActions();
            old->removeFromParent();
        }
        pine::FrameCache::shared().addAtlas("Plist/Hero.plist");
        const int k = life == 10 ? 1 : life == 9 ? 6 : 11;
        auto frames = Frames("Hero_", k, k + 4);
        frames.push_back(frames[3]);
        frames.push_back(frames[2]);
        frames.push_back(frames[1]);
        auto hero = pine::Sprite::fromFrame("Hero_1.png");
        hero->setPosition(In.Hero_Point);
        hero->setAnchorPoint({0.5f, 0.0f});
        hero->runAction(pine::animate(std::move(frames), 0.1, true));
        Hero_Sprite = pine::Handle<pine::Sprite>(layer->add(std::move(hero), Hero_Z)->handle());
        Hero_Editor();
    }
    if (life == 4 && In.Lesson.NewUser_Prop() && In.Lesson.NewUser_Ready()) {
        In.Lesson.Repair_Due();
        In.Events.Lesson_Step_Done();
    }
    if (life > 0) Hero_LifeCount(life);
}

void C_Wave::Hero_LifeCount(int life) {
    pine::Node* layer = In.Field.get();
    if (!layer) return;
    if (life != 10) GameSound::play("Music/Sound_HeroHit.mp3");
    if (auto* old = Hero_LifeShow.get()) old->removeFromParent();
    auto show = pine::Sprite::fromFile("GetGold/HeroLife.png");
    const pine::Sprite* hero = Hero_Sprite.get();
    show->setPosition(hero ? hero->position() : In.Hero_Point);
    Hero_LifeShow = pine::Handle<pine::Sprite>(layer->add(std::move(show), Hero_Z)->handle());
    if (life > 9) {
        Hero_LifeCount_2(1, {35.0f, 15.0f});
        Hero_LifeCount_2(0, {45.0f, 15.0f});
    } else {
        Hero_LifeCount_2(life, {38.0f, 15.0f});
    }
}

void C_Wave::Hero_LifeCount_2(int digit, pine::Vec2 position) {
    pine::Sprite* show = Hero_LifeShow.get();
    if (!show) return;
    auto picture = DigitNumber::makeDigit(DigitStyles::kPopUp, digit);
    if (!picture) return;
    picture->setPosition(position);
    show->add(std::move(picture), 1);
}

void C_Wave::Hero_Editor() {
    pine::Node* layer = In.Field.get();
    if (!layer) return;
    auto effect = pine::ParticleSystem::fromFile("Editor/korvalune.plist");
    effect->setPosition(In.Hero_Point.x, In.Hero_Point.y + 50.0f);
    effect->setBlendAdditive(true);
    effect->setEndSpin(100.0f);
    effect->setScale(2.0f);
    effect->runAction(pine::sequence(pine::delay(1.0), pine::removeSelf()));
    layer->add(std::move(effect), Effect_Z);
}

void C_Wave::Editor_MonsterOut(pine::Vec2 point, bool boss, bool elite) {
    (void)boss;
    (void)elite;
    pine::Node* layer = In.Field.get();
    if (!layer) return;
    GameSound::play("Music/Sound_MonsterOut.mp3");
    auto picture = pine::Sprite::fromFile("OutSide/Monster_Out.png");
    picture->setPosition(point.x, point.y + 30.0f);
    picture->runAction(
        pine::sequence(pine::spawn(pine::fadeOut(1.0), pine::rotateBy(1.0, 90.0f)), pine::removeSelf()));
    layer->add(std::move(picture), Effect_Z);
}

void C_Wave::Editor_MonsterDead(pine::Vec2 point) {
    pine::Node* layer = In.Field.get();
    if (!layer) return;
    auto frames = Frames("Monster_Dead_", 1, 6);
    auto picture = std::make_unique<pine::Sprite>(frames.front());
    picture->setPosition(point);
    picture->runAction(pine::sequence(pine::animate(std::move(frames), 0.05, false), pine::removeSelf()));
    layer->add(std::move(picture), Effect_Z);
}

bool C_Wave::Chouse_Monster_PD(pine::Vec2 point) {
    for (auto& entry : In.World.Monsters()) {
        C_Monster& monster = *entry;
        if (!monster.Is_Active()) continue;
        pine::Sprite* picture = monster.Monster_Sprite.get();
        if (!picture) continue;
        const float w = picture->contentSize().width * picture->scaleX();
        const float h = picture->contentSize().height * picture->scaleY();
        const pine::Vec2 centre = C_Monster::Body_Centre(*picture);
        if (My_abs_Float(point.x - centre.x) > w / 2.0f || My_abs_Float(point.y - centre.y) > h / 2.0f)
            continue;

        if (monster.Monster_Chouse) {
            // A second tap on the marked monster cancels the forced target altogether.
            In.Target.clear(In.World);
            for (auto& battery : In.World.Batteries()) {
                if (battery->Is_Live && battery->MB_Type == 1 && battery->MB_Monster == monster.Monster_Num) {
                    battery->MB_Type = 0;
                    battery->MB_Monster = 0;
                }
            }
            return true;
        }
        In.Target.Choose_Monster(In.World, monster, monster.Is_BOSS || monster.Is_Elite ? 1.0f : 2.0f);
        for (auto& battery : In.World.Batteries()) {
            if (battery->MB_Type == 2) {
                battery->MB_Type = 0;
                battery->MB_Prop = 0;
            }
        }
        return true;
    }
    return false;
}
