#pragma once
// The shared palette: named colours read from one data file ("name #rrggbb" or "#rrggbbaa").
// Drawing code asks by name, so a colour is typed once, in the file.

#include <map>
#include <string>

#include "Color.h"

namespace artgen {

class Palette {
  public:
    static Palette parse(const std::string& text);
    static Palette load(const std::string& path);

    // Throws std::runtime_error naming the colour when it is not in the palette.
    const Color& operator[](const std::string& name) const;
    bool has(const std::string& name) const { return colors_.count(name) != 0; }
    std::size_t size() const { return colors_.size(); }

  private:
    std::map<std::string, Color> colors_;
};

}  // namespace artgen
