#pragma once
// Status effects put on by hits. Every hit of a bullet, beam or blast rolls its turret's effect
// here; monsters run theirs in C_Monster::BUFF.

class C_Battle_Random;
class C_Monster;
class C_Prop;

// Rolls the chance of `kind` at `level` on the battle's dice and puts it on the prop or the
// monster (one of them is null). Kinds without a record never apply.
void Buff_To_Them(C_Battle_Random& dice, C_Prop* prop, C_Monster* monster, int kind, int level);
