#pragma once
// Range checks for numbers read from a game file. A value that is absent (Missing_Int /
// Missing_Float, the documented reading of a missing attribute) passes; a present value outside
// its range is refused with one warning naming the file and place, the field, the value and
// the allowed range, followed by what the loader does instead.

#include <string>

class Field_Check {
  public:
    // `where` starts the message: "XML/Scene.xml: level 3, wave 2, group 1".
    explicit Field_Check(std::string where) : Where(std::move(where)) {}

    // True when `value` is absent or lies in lo..hi; otherwise logs and returns false.
    bool Int(const char* field, int value, int lo, int hi, const char* instead);
    // NaN and infinities never pass.
    bool Float(const char* field, float value, float lo, float hi, const char* instead);
    // Every check so far passed.
    bool Passed() const { return Good; }

  private:
    void Refuse(const char* field, const std::string& value, const std::string& range, const char* instead);

    std::string Where;
    bool Good = true;
};
