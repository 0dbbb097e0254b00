/*
 * Searches and appends bullet serials in a fixed array; Add does not check for duplicates, so ask
 * Has first.
 */
#include "battle/C_Hit_Record.h"

bool C_Hit_Record::Has(int bulletNum) const {
    for (const int serial : Slots) {
        if (serial == -1) return false;
        if (serial == bulletNum) return true;
    }
    return false;
}

void C_Hit_Record::Add(int bulletNum) {
    for (int& serial : Slots) {
        if (serial == -1) {
            serial = bulletNum;
            return;
        }
    }
}
