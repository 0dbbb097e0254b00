#include "battle/C_Battle_World.h"

#include <algorithm>

#include "battle/C_Battery.h"
#include "battle/C_Bullet.h"
#include "battle/C_GetGold.h"
#include "battle/C_Monster.h"
#include "battle/C_Prop.h"
#include "pine/Check.h"

namespace {

// Finds an entity by binary search, so the list must be sorted by serial. Serials of 0 or less
// mean "none" and give null straight away.
template <class T, class Serial>
T* Find_By_Serial(const C_Entity_List<T>& list, int serial, Serial serialOf) {
    if (serial <= 0) return nullptr;
    // lower_bound stops at the first serial that is not smaller, which need not be the one wanted.
    // With serials 2, 5, 9 and a search for 6 it stops at 9, and the comparison below turns that
    // into null.
    auto it = std::lower_bound(list.begin(), list.end(), serial,
                               [&](const std::unique_ptr<T>& e, int s) { return serialOf(*e) < s; });
    if (it == list.end() || serialOf(**it) != serial) return nullptr;
    return it->get();
}

// erase_if moves the survivors together in their old order, which Find_By_Serial depends on.
// Destroying the unique_ptr destroys the entity, so raw pointers to it end here.
template <class T, class Finished>
void Erase_Finished(C_Entity_List<T>& list, Finished finished) {
    std::erase_if(list, [&](const std::unique_ptr<T>& e) { return finished(*e); });
}

}  // namespace

// Constructor and destructor are defined here because unique_ptr needs the complete entity types
// to destroy them, and the header only declares those types.
C_Battle_World::C_Battle_World() = default;
// Entities go before the tree: their destructors look at their pictures' handles only.
C_Battle_World::~C_Battle_World() = default;

C_Monster* C_Battle_World::Find_Monster(int serial) const {
    C_Monster* m = Find_By_Serial(Monster_List, serial, [](const C_Monster& e) { return e.Monster_Num; });
    return m && m->Is_Finished ? nullptr : m;
}

C_Prop* C_Battle_World::Find_Prop(int serial) const {
    C_Prop* p = Find_By_Serial(Prop_List, serial, [](const C_Prop& e) { return e.Prop_Num; });
    return p && p->Is_Finished ? nullptr : p;
}

C_Battery* C_Battle_World::Find_Battery(int serial) const {
    C_Battery* b = Find_By_Serial(Battery_List, serial, [](const C_Battery& e) { return e.Battery_Num; });
    return b && b->Is_Sold ? nullptr : b;
}

C_Bullet* C_Battle_World::Find_Bullet(int serial) const {
    C_Bullet* b = Find_By_Serial(Bullet_List, serial, [](const C_Bullet& e) { return e.Bullet_Num; });
    return b && b->Is_Finished() ? nullptr : b;
}

bool C_Battle_World::Is_Walking() const {
    return std::any_of(Walks.begin(), Walks.end(), [](int n) { return n > 0; });
}

void C_Battle_World::Check_Append(int walks, int serial, int last) const {
    PINE_CHECK(walks == 0, "appended to a list while it is walked");
    PINE_CHECK(serial > last, "serials must grow along the list");
}

C_Monster& C_Battle_World::Add_Monster(std::unique_ptr<C_Monster> monster) {
    Check_Append(Walks[1], monster->Monster_Num, Monster_List.empty() ? 0 : Monster_List.back()->Monster_Num);
    return *Monster_List.emplace_back(std::move(monster));
}

C_Battery& C_Battle_World::Add_Battery(std::unique_ptr<C_Battery> battery) {
    Check_Append(Walks[0], battery->Battery_Num, Battery_List.empty() ? 0 : Battery_List.back()->Battery_Num);
    return *Battery_List.emplace_back(std::move(battery));
}

C_Prop& C_Battle_World::Add_Prop(std::unique_ptr<C_Prop> prop) {
    Check_Append(Walks[2], prop->Prop_Num, Prop_List.empty() ? 0 : Prop_List.back()->Prop_Num);
    return *Prop_List.emplace_back(std::move(prop));
}

C_Bullet& C_Battle_World::Add_Bullet(std::unique_ptr<C_Bullet> bullet) {
    Check_Append(Walks[3], bullet->Bullet_Num, Bullet_List.empty() ? 0 : Bullet_List.back()->Bullet_Num);
    return *Bullet_List.emplace_back(std::move(bullet));
}

C_GetGold& C_Battle_World::Add_GetGold(std::unique_ptr<C_GetGold> popUp) {
    // Pop-ups have no serial: only the walk matters.
    PINE_CHECK(Walks[4] == 0, "appended to a list while it is walked");
    return *GetGold_List.emplace_back(std::move(popUp));
}

void C_Battle_World::Sweep() {
    PINE_CHECK(!Is_Walking(), "swept while a list is walked");
    Erase_Finished(Monster_List, [](const C_Monster& m) { return m.Is_Finished; });
    Erase_Finished(Battery_List, [](const C_Battery& b) { return b.Is_Sold; });
    Erase_Finished(Prop_List, [](const C_Prop& p) { return p.Is_Finished; });
    Erase_Finished(Bullet_List, [](const C_Bullet& b) { return b.Is_Finished(); });
    Erase_Finished(GetGold_List, [](const C_GetGold& g) { return g.Is_Finished; });
}

void C_Battle_World::Clear() {
    PINE_CHECK(!Is_Walking(), "cleared while a list is walked");
    Battery_List.clear();
    Monster_List.clear();
    Prop_List.clear();
    Bullet_List.clear();
    GetGold_List.clear();
}

void C_Battle_World::Gather_Boxes(std::vector<C_Monster_Box>& out) const {
    out.clear();
    for (const auto& entry : Monsters()) {
        C_Monster& monster = *entry;
        if (!monster.Is_Active()) continue;
        const pine::Sprite* picture = monster.Monster_Sprite.get();
        if (!picture) continue;
        out.push_back({&monster, C_Monster::Body_Centre(*picture),
                       picture->contentSize().width * picture->scaleX(),
                       picture->contentSize().height * picture->scaleY()});
    }
}

C_Bullet* C_Battle_World::Beam_Of(int batteryNum) const {
    for (const auto& bullet : Bullets())
        if (bullet->Is_ChiXu && bullet->Is_Flying() && bullet->Battery_Num == batteryNum) return bullet.get();
    return nullptr;
}

bool C_Battle_World::Is_Beamed(int type, int serial) const {
    for (const auto& bullet : Bullets()) {
        if (!bullet->Is_ChiXu || !bullet->Is_Flying() || bullet->MB_Type != type) continue;
        if ((type == 1 ? bullet->MB_Monster : bullet->MB_Prop) == serial) return true;
    }
    return false;
}
