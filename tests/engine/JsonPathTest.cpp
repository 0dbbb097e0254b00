// Reading the driver's dumps by path: members, elements, counts, text, and paths that lead nowhere.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pine/JsonPath.h"

TEST(JsonPath, FindsValuesByMemberIndexAndCountAndNothingElse) {
    const std::string json =
        R"({"scene":"C_Fight","battle":{"Gold":180,"Is_Pause":false,"Name":"a \"b\"\n",)"
        R"("List":[{"x":1.5},{"x":-2,"tags":[]}],"Empty":[],"Nested":{"count":7}},"none":null})";
    struct Case {
        const char* path;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {"scene", "C_Fight"},
        {"battle.Gold", "180"},
        {"battle.Is_Pause", "false"},
        {"battle.Name", "a \"b\"\n"},
        {"battle.List.1.x", "-2"},
        {"battle.List.0.x", "1.5"},
        {"battle.List.count", "2"},
        {"battle.Empty.count", "0"},
        {"battle.List.1.tags.count", "0"},
        {"battle.Nested.count", "7"},  // on an object, a member of that name
        {"battle.Nested", R"({"count":7})"},
        {"none", "null"},
        {"battle.List.2.x", std::nullopt},
        {"battle.Missing", std::nullopt},
        {"battle.Gold.more", std::nullopt},
        {"battle.List.x", std::nullopt},
        {"battle.List.count.more", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(pine::JsonPath::lookup(json, c.path), c.want) << c.path;
}

// Cut or malformed text never reads past its end: the path stops where the text breaks.
TEST(JsonPath, BrokenTextAnswersNothingPastTheBreak) {
    for (const char* json :
         {"", "{", R"({"a":)", R"({"a":[1,)", R"({"a" [1]})", R"({"a":[1}})", "[[[[[[[[[[[["})
        EXPECT_FALSE(pine::JsonPath::lookup(json, "a.1")) << json;
}
