#pragma once
// The entities of a running battle: five lists in creation order, each found by serial, and the
// one sweep that erases what has finished.
//
// The rules every battle part keeps:
// - Serials grow with creation and every list is appended in creation order, so each list is
//   sorted by serial and Find_* is a binary search. The Add_* calls check the order.
// - An entity never holds a pointer to another beyond the current call: it keeps the serial (0 =
//   none) and asks Find_*, which answers null once the entity has been erased.
// - Nothing is erased but by Sweep. Elsewhere an entity is only marked finished (a bullet's
//   Bullet_Remove, a monster or prop whose end was dealt with, a sold turret, a pop-up whose time
//   is up): Find_* no longer answers for it, the passes pass over it, and the sweep at the end
//   of the frame erases it.
// - The lists are walked only through their views (Monsters(), ...), which hold the walk guard.
//   Appending to a list that is being walked, or sweeping while any list is walked, stops the
//   program in every build that keeps its checks.

#include <array>
#include <memory>
#include <vector>

#include "pine/Geometry.h"

class C_Monster;
class C_Battery;
class C_Bullet;
class C_Prop;
class C_GetGold;

template <class T>
using C_Entity_List = std::vector<std::unique_ptr<T>>;

// What target choice and hit tests read of an active monster, gathered once for a pass so that
// fifty turrets or bullets do not each walk the monster pictures again.
struct C_Monster_Box {
    C_Monster* Monster;
    pine::Vec2 Centre;  // C_Monster::Body_Centre
    float W, H;         // picture size as drawn
};

class C_Battle_World {
  public:
    C_Battle_World();
    ~C_Battle_World();
    C_Battle_World(const C_Battle_World&) = delete;
    C_Battle_World& operator=(const C_Battle_World&) = delete;

    // Next serials (Bullet_Count is incremented before a bullet takes it).
    int Battery_Count = 1;
    int Prop_Count = 1;
    int Monster_Count = 1;
    int Bullet_Count = 0;

    // Null for a serial never given, erased, or finished (marked for the sweep).
    C_Monster* Find_Monster(int serial) const;
    C_Prop* Find_Prop(int serial) const;
    C_Battery* Find_Battery(int serial) const;
    C_Bullet* Find_Bullet(int serial) const;

    // Appends the entity, which already carries its serial; returns it.
    C_Monster& Add_Monster(std::unique_ptr<C_Monster> monster);
    C_Battery& Add_Battery(std::unique_ptr<C_Battery> battery);
    C_Prop& Add_Prop(std::unique_ptr<C_Prop> prop);
    C_Bullet& Add_Bullet(std::unique_ptr<C_Bullet> bullet);
    C_GetGold& Add_GetGold(std::unique_ptr<C_GetGold> popUp);

    // Erases every finished entity, keeping the order of the rest. The battle's frame calls it
    // once, at its end.
    void Sweep();
    // Everything goes (a battle started again).
    void Clear();

    // The boxes of the active monsters with a picture, in list order; `out` is reused.
    void Gather_Boxes(std::vector<C_Monster_Box>& out) const;
    // The beam a turret keeps firing, if any.
    C_Bullet* Beam_Of(int batteryNum) const;
    // A flying beam burns the monster (type 1) or prop (type 2) with this serial.
    bool Is_Beamed(int type, int serial) const;

    // Held while a pass walks a list.
    class Walk_Guard {
      public:
        explicit Walk_Guard(int& walks) : Walks(&walks) { ++*Walks; }
        ~Walk_Guard() {
            if (Walks) --*Walks;
        }
        Walk_Guard(Walk_Guard&& other) noexcept : Walks(other.Walks) { other.Walks = nullptr; }
        Walk_Guard(const Walk_Guard&) = delete;
        Walk_Guard& operator=(const Walk_Guard&) = delete;
        Walk_Guard& operator=(Walk_Guard&&) = delete;

      private:
        int* Walks;
    };

    // A list as a pass walks it: the guard is held as long as the view lives, so appending to
    // the list or sweeping meanwhile is caught. The entities may change; the list may not.
    template <class T>
    class Walk_View {
      public:
        Walk_View(const C_Entity_List<T>& list, int& walks) : List(&list), Guard(walks) {}
        auto begin() const { return List->begin(); }
        auto end() const { return List->end(); }
        std::size_t size() const { return List->size(); }
        bool empty() const { return List->empty(); }
        const std::unique_ptr<T>& operator[](std::size_t i) const { return (*List)[i]; }
        const std::unique_ptr<T>& front() const { return List->front(); }
        const std::unique_ptr<T>& back() const { return List->back(); }

      private:
        const C_Entity_List<T>* List;
        Walk_Guard Guard;
    };

    // The only way to the lists.
    [[nodiscard]] Walk_View<C_Battery> Batteries() const { return {Battery_List, Walks[0]}; }
    [[nodiscard]] Walk_View<C_Monster> Monsters() const { return {Monster_List, Walks[1]}; }
    [[nodiscard]] Walk_View<C_Prop> Props() const { return {Prop_List, Walks[2]}; }
    [[nodiscard]] Walk_View<C_Bullet> Bullets() const { return {Bullet_List, Walks[3]}; }
    [[nodiscard]] Walk_View<C_GetGold> Pop_Ups() const { return {GetGold_List, Walks[4]}; }
    // A walk of any list is under way.
    bool Is_Walking() const;

  private:
    void Check_Append(int walks, int serial, int last) const;

    C_Entity_List<C_Battery> Battery_List;
    C_Entity_List<C_Monster> Monster_List;
    C_Entity_List<C_Prop> Prop_List;
    C_Entity_List<C_Bullet> Bullet_List;
    C_Entity_List<C_GetGold> GetGold_List;

    mutable std::array<int, 5> Walks{};
};
