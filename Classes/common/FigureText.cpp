#include "common/FigureText.h"

#include <memory>
#include <string>

#include "pine/Sprite.h"

namespace {

constexpr float kDigit = 17.0f;   // advance of a digit: the 18-wide pictures sit a little tight
constexpr float kNarrow = 10.0f;  // the dot

// The picture of a glyph, and its advance at scale 1; empty for one without a picture.
std::string Picture_Of(char c, float& advance) {
    advance = kDigit;
    if (c >= '0' && c <= '9') return std::string("Help_Num/") + c + ".png";
    switch (c) {
        case '.':
            advance = kNarrow;
            return "Help_Num/Dot.png";
        case '/':
            return "Help_Num/Slash.png";
        case '%':
            return "Help_Num/Percent.png";
        case 's':
            return "Help_Num/S.png";
        case '-':
            advance = 12.0f;
            return "Help_Num/Dash.png";
        case ' ':
            advance = kDigit / 2;
            return {};
        default:
            advance = 0;
            return {};
    }
}

}  // namespace

float FigureText::width(std::string_view text, float scale) {
    float w = 0;
    for (const char c : text) {
        float advance = 0;
        Picture_Of(c, advance);
        w += advance * scale;
    }
    return w;
}

float FigureText::add(pine::Node& parent, std::string_view text, pine::Vec2 at, float scale, Align align,
                      int z) {
    const float total = width(text, scale);
    float x = align == Align::Centre ? at.x - total / 2 : at.x;
    for (const char c : text) {
        float advance = 0;
        const std::string file = Picture_Of(c, advance);
        if (!file.empty()) {
            auto glyph = pine::Sprite::fromFile(file);
            glyph->setScale(scale);
            glyph->setPosition(x + advance * scale / 2, at.y);
            parent.add(std::move(glyph), z);
        }
        x += advance * scale;
    }
    return total;
}
