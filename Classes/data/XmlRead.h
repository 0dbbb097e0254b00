#pragma once
// Reading the game's XML files: the data tables and the level files share these rules.
// An absent number reads Missing_Int / Missing_Float, an absent flag counts as set, an absent
// text reads as null (My_CharAtttibute) or empty (My_TextAttribute). Attribute names are
// matched exactly, case included.

#include <optional>
#include <string>
#include <string_view>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

inline constexpr int Missing_Int = -999999;
inline constexpr float Missing_Float = -999999.0f;

// The whole file below the asset root, or nothing when it is missing or unreadable.
std::optional<std::string> LoadXmlFile(std::string_view relativePath);
// Loads and parses into `doc`; the root element, or null when the file is missing or does not
// parse (the caller then keeps what it had). Either is logged in one line naming the file; the
// words are also in `fault` when it is given.
const tinyxml2::XMLElement* Load_XmlRoot(std::string_view relativePath, tinyxml2::XMLDocument& doc,
                                         std::string* fault = nullptr);
// "line 12: XML_ERROR_PARSING_ATTRIBUTE" for a document that failed to parse.
std::string Xml_Error(const tinyxml2::XMLDocument& doc);

// The C library's atoi (leading spaces, optional sign, digits; no digits gives 0), except that a
// value beyond int saturates instead of being undefined.
int My_Atoi(const char* text);
// Float to int by truncation, saturating; NaN gives 0.
int My_Truncate(float value);

int My_IntAttribute(const tinyxml2::XMLElement& element, const char* name);
// strtod narrowed to float; a value beyond float becomes +-infinity.
float My_FloatAttribute(const tinyxml2::XMLElement& element, const char* name);
const char* My_CharAtttibute(const tinyxml2::XMLElement& element, const char* name);
// An integer attribute that is true when not 0 (so an absent one is true).
bool My_FlagAttribute(const tinyxml2::XMLElement& element, const char* name);
// The attribute's text, whole; empty when absent.
std::string My_TextAttribute(const tinyxml2::XMLElement& element, const char* name);
