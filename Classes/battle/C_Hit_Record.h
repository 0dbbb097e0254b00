#pragma once
// The piercing bullets that have hit a monster or a prop already, by serial: a piercing bullet
// hurts each target once. Slots fill from the front and are never freed, so the first free slot
// ends the search.

#include <array>
#include <cstddef>

inline constexpr int Hit_Bullet_Slots = 1000;

class C_Hit_Record {
  public:
    C_Hit_Record() { Slots.fill(-1); }
    bool Has(int bulletNum) const;
    // Stores the serial in the first free slot; a full record stores nothing.
    void Add(int bulletNum);
    int operator[](std::size_t i) const { return Slots[i]; }
    int back() const { return Slots.back(); }

    std::array<int, Hit_Bullet_Slots> Slots;  // -1 free
};
