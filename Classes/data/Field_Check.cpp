/*
 * Tests numbers against a range and logs the ones refused. Int and Float both report through
 * Refuse, which also marks the whole object as failed, so a caller can run several checks and ask
 * Passed once.
 */
#include "data/Field_Check.h"

#include <cmath>
#include <sstream>

#include "data/XmlRead.h"
#include "pine/Log.h"

namespace {

std::string Float_Text(float value) {
    // Default stream format has six significant digits, so 10000000 appears as 1e+07.
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

bool Field_Check::Int(const char* field, int value, int lo, int hi, const char* instead) {
    if (value == Missing_Int || (value >= lo && value <= hi)) return true;
    Refuse(field, std::to_string(value), std::to_string(lo) + ".." + std::to_string(hi), instead);
    return false;
}

bool Field_Check::Float(const char* field, float value, float lo, float hi, const char* instead) {
    if (value == Missing_Float || (std::isfinite(value) && value >= lo && value <= hi)) return true;
    Refuse(field, Float_Text(value), Float_Text(lo) + ".." + Float_Text(hi), instead);
    return false;
}

void Field_Check::Refuse(const char* field, const std::string& value, const std::string& range,
                         const char* instead) {
    // Nothing sets this back to true; each record needs its own Field_Check.
    Good = false;
    pine::logWarning(Where + ": " + field + " " + value + " is outside the allowed range " + range + "; " +
                     instead);
}
