#include "battle/C_Buff.h"

void Buff_To_Them(C_Prop* prop, C_Monster* monster, int kind, int level) {
    // The effect table is not rolled yet: no hit applies an effect.
    (void)prop;
    (void)monster;
    (void)kind;
    (void)level;
}
