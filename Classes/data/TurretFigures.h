#pragma once
// A turret kind's figures at one level as its help page prints them, from the turret table: all a
// player can read of a kind. The help page draws these, and the autoplayers plan from these alone.

struct TurretFigures {
    int damage = 0;               // per hit; a beam's per second
    float shotsPerSecond = 0.0f;  // to one decimal, as printed
    int range = 0;                // the ring's radius, design units
    int effect = 0;               // the status effect its hits carry, 0 none
    int chance = 0;               // the effect's chance per hit, percent
    float effectTime = 0.0f;      // seconds
    int price = 0;                // level 1: the build price; then the upgrade from the level below

    // The figures of `kind` at `level` (1..3); all zero outside the table.
    static TurretFigures of(int kind, int level);
    // What a player reckons it pours out: damage times shots a second.
    float damagePerSecond() const { return static_cast<float>(damage) * shotsPerSecond; }
};
