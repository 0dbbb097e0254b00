#pragma once
// What a player sees of a running battle, read from its scene and counters: the bar's gold,
// lives, waves and boss clock, the field's cells and turrets, the monsters with their life bars,
// the road drawn on the map, and the buttons on screen with where they are (window units) and
// whether they are greyed. The autoplayer decides from this alone; nothing here can change the
// battle.

#include <array>
#include <vector>

#include "pine/Geometry.h"

class C_Fight;

struct BattleView {
    // A button as drawn: shown at full size and not greyed means a tap at `at` presses it.
    struct Button {
        bool shown = false;
        bool greyed = false;
        bool ready = false;  // its opening animation is over
        pine::Vec2 at;       // window units
        bool pressable() const { return shown && ready && !greyed; }
    };
    struct Entry {
        int kind = 0;
        int price = 0;  // printed on the button
        Button button;
    };
    struct Cell {
        int column = 0, row = 0;
        pine::Vec2 centre;  // design units
        pine::Vec2 at;      // window units
    };
    struct Turret {
        Cell cell;
        int kind = 0;
        int level = 1;
        bool upgradeBadge = false;  // the arrow over a turret whose upgrade the gold pays
    };
    // A turret kind, per level 1..3 ([0] unused), as the game shows it: the build menu's price,
    // and the help page's figures (TurretFigures), which the ring's upgrade price and range match.
    // Nothing else: not the bullets a shot fires, nor how it flies.
    struct Kind {
        int price = 0;                      // printed on its build button
        std::array<int, 4> upgradePrice{};  // to the next level, printed on the ring
        std::array<float, 4> fire{};        // damage times shots a second, from the help page
        std::array<float, 4> reach{};       // the range ring's radius, design units
        bool effect = false;                // the help page names an effect its hits carry
    };
    struct Monster {
        pine::Vec2 centre;  // design units
        float lifeShare = 1.0f;
        bool boss = false;
    };

    bool inBattle = false;
    bool started = false;  // the first wave was launched
    bool paused = false;
    bool over = false;
    bool defeated = false;
    int mode = 0;
    int gold = 0;
    int lives = 0;
    int wave = 0;
    int waves = 0;
    float bossTime = 0.0f;  // boss mode: seconds on the clock
    bool speedUpOn = false;
    bool windowShown = false;  // a card or new-turret window waits for a tap
    bool lesson = false;

    std::vector<Cell> freeCells;  // buildable and empty
    std::vector<Turret> turrets;
    std::vector<Monster> monsters;
    std::vector<std::vector<pine::Vec2>> roads;  // each road's corners, design units, to the hero

    std::vector<int> loadout;  // the build menu's kinds, in button order (the player chose them)
    std::vector<Kind> kinds;   // by kind, 0 unused
    bool buildMenuOpen = false;
    std::vector<Entry> buildMenu;  // in button order
    bool ringOpen = false;
    Button upgrade, sell;
    int upgradePrice = 0;
    Button speedUp;
    pine::Vec2 fieldAt;  // window point on the field away from every button

    static BattleView read(const C_Fight& fight);
    // The window point of a design point of the field.
    static pine::Vec2 windowPoint(const C_Fight& fight, pine::Vec2 design);
};
