#include "data/XmlRead.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <tinyxml2.h>

#include "pine/Assets.h"
#include "pine/Log.h"

std::optional<std::string> LoadXmlFile(std::string_view relativePath) {
    return pine::Assets::readFile(relativePath);
}

std::string Xml_Error(const tinyxml2::XMLDocument& doc) {
    return "line " + std::to_string(doc.ErrorLineNum()) + ": " + doc.ErrorName();
}

const tinyxml2::XMLElement* Load_XmlRoot(std::string_view relativePath, tinyxml2::XMLDocument& doc,
                                         std::string* fault) {
    const std::string file(relativePath);
    auto refuse = [&](const std::string& why) -> const tinyxml2::XMLElement* {
        const std::string line = file + ": " + why;
        pine::logWarning(line);
        if (fault) *fault = line;
        return nullptr;
    };
    const std::optional<std::string> text = LoadXmlFile(relativePath);
    if (!text) return refuse("cannot be read; nothing in it is used");
    if (doc.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS)
        return refuse(Xml_Error(doc) + "; nothing in it is used");
    if (!doc.RootElement()) return refuse("holds no element; nothing in it is used");
    return doc.RootElement();
}

int My_Atoi(const char* text) {
    const long value = std::strtol(text, nullptr, 10);
    // Matters where long is wider than int; where both have 32 bits, strtol itself already
    // saturates.
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int My_Truncate(float value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // 2^31 is exact in float; anything at or beyond it does not fit.
    constexpr float limit = 2147483648.0f;
    if (value >= limit) return std::numeric_limits<int>::max();
    // Strictly less, because -2^31 itself still fits an int.
    if (value < -limit) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

namespace {

// The first attribute of that exact name, in document order.
const tinyxml2::XMLAttribute* Find(const tinyxml2::XMLElement& element, const char* name) {
    for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a; a = a->Next())
        if (std::strcmp(a->Name(), name) == 0) return a;
    return nullptr;
}

}  // namespace

int My_IntAttribute(const tinyxml2::XMLElement& element, const char* name) {
    const tinyxml2::XMLAttribute* a = Find(element, name);
    return a ? My_Atoi(a->Value()) : Missing_Int;
}

float My_FloatAttribute(const tinyxml2::XMLElement& element, const char* name) {
    const tinyxml2::XMLAttribute* a = Find(element, name);
    if (!a) return Missing_Float;
    const double value = std::strtod(a->Value(), nullptr);
    constexpr double largest = static_cast<double>(std::numeric_limits<float>::max());
    // Converting a double beyond float's range is undefined, so it is caught first; the infinity
    // is then refused by Field_Check::Float.
    if (value > largest) return std::numeric_limits<float>::infinity();
    if (value < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

const char* My_CharAtttibute(const tinyxml2::XMLElement& element, const char* name) {
    const tinyxml2::XMLAttribute* a = Find(element, name);
    // The pointer refers to text owned by the document and must not outlive it.
    return a ? a->Value() : nullptr;
}

bool My_FlagAttribute(const tinyxml2::XMLElement& element, const char* name) {
    return My_IntAttribute(element, name) != 0;
}

std::string My_TextAttribute(const tinyxml2::XMLElement& element, const char* name) {
    const char* text = My_CharAtttibute(element, name);
    return text ? std::string(text) : std::string();
}
