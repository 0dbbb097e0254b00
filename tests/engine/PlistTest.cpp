/*
 * Checks the plist reader: values of the supported kinds, the typed lookups with a fallback, the
 * refusal of broken input, and the brace-style strings for points, sizes and rectangles.
 * Plist::parse gives an empty optional and fills the error text when it refuses. The geometry
 * parsers work on plain strings, apart from any document.
 */
#include "pine/Plist.h"

#include <gtest/gtest.h>

#include <string>

using pine::Plist;
using pine::PlistValue;

TEST(Plist, ReadsEveryKindInFileOrder) {
    const auto v = Plist::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>zeta</key><string>a &amp; b</string>
  <key>alpha</key><integer>-42</integer>
  <key>real</key><real>2.5</real>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>empty</key><string/>
  <key>list</key><array><integer>1</integer><dict/><array/></array>
</dict></plist>)");
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->isDict());
    const auto& d = v->dict();
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(d[0].first, "zeta");  // not sorted
    EXPECT_EQ(v->stringOr("zeta", ""), "a & b");
    EXPECT_EQ(v->numberOr("alpha", 0), -42.0);
    EXPECT_EQ(v->numberOr("real", 0), 2.5);
    EXPECT_TRUE(v->boolOr("yes", false));
    EXPECT_FALSE(v->boolOr("no", true));
    // An empty string is a value that was found, so the fallback is not used.
    EXPECT_EQ(v->stringOr("empty", "x"), "");
    const auto* list = v->find("list");
    ASSERT_TRUE(list && list->isArray());
    ASSERT_EQ(list->array().size(), 3u);
    EXPECT_TRUE(list->array()[1].isDict());
    EXPECT_TRUE(list->array()[2].isArray());
    // Wrong kinds and missing keys fall back rather than convert.
    EXPECT_EQ(v->numberOr("zeta", 7), 7.0);
    EXPECT_EQ(v->stringOr("alpha", "f"), "f");
    EXPECT_EQ(v->numberOr("missing", 3), 3.0);
    // A lookup by key on an array gives null and does not fail.
    EXPECT_EQ(list->find("anything"), nullptr);
    // Flags are read whether written as booleans or numbers.
    EXPECT_EQ(v->numberOr("yes", 0), 1.0);
    // alpha is -42, and a number other than 0 reads as true.
    EXPECT_TRUE(v->boolOr("alpha", false));
}

TEST(Plist, BrokenInputIsAnErrorNotACrash) {
    // 90 arrays inside one another, properly closed: the text is well-formed, so only its depth
    // can get it refused.
    std::string nested;
    for (int i = 0; i < 90; ++i) nested += "<array>";
    for (int i = 0; i < 90; ++i) nested += "</array>";
    // Numbers must fit their element: a fraction in an integer, an empty integer and nan are
    // refused. date and data are genuine plist kinds, but this reader does not accept them.
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>x</string>",     // truncated
        "<plist><dict><key>a</key></dict></plist>",        // key without value
        "<plist><dict><string>x</string></dict></plist>",  // value without key
        "<plist><dict><key>a</key><integer>1.5</integer></dict></plist>",
        "<plist><dict><key>a</key><integer></integer></dict></plist>",
        "<plist><dict><key>a</key><real>abc</real></dict></plist>",
        "<plist><dict><key>a</key><real>nan</real></dict></plist>",
        "<plist><dict><key>a</key><date>2020-01-01T00:00:00Z</date></dict></plist>",
        "<plist><dict><key>a</key><data>AAAA</data></dict></plist>",
        "<plist></plist>",
        "<plist><array><integer>1</integer><bogus/></array></plist>",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(Plist::parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    EXPECT_FALSE(Plist::parse("<plist>" + nested + "</plist>", &error));
    EXPECT_FALSE(error.empty());
}

TEST(Plist, GeometryStrings) {
    EXPECT_EQ(Plist::parsePoint("{1,2}"), (pine::Vec2{1, 2}));
    // Spaces around braces and numbers are allowed, and so are signs, fractions and exponents: 2e1
    // is 20.
    EXPECT_EQ(Plist::parsePoint(" { -1.5 , 2e1 } "), (pine::Vec2{-1.5f, 20}));
    EXPECT_EQ(Plist::parseSize("{64,32}"), (pine::Size{64, 32}));
    EXPECT_EQ(Plist::parseRect("{{2,4},{30,40}}"), (pine::Rect{2, 4, 30, 40}));
    EXPECT_EQ(Plist::parseRect("{ {2, 4}, {30, 40} }"), (pine::Rect{2, 4, 30, 40}));
    for (const char* bad :
         {"", "{}", "{1}", "{1,}", "{1,2", "1,2", "{1,2}x", "{1;2}", "{a,b}", "{{1,2},{3,4}}", "{1,2,3}"}) {
        // The whole string has to match, so text after the closing brace, a third number or a
        // nested pair is refused as well as a missing part.
        EXPECT_FALSE(Plist::parsePoint(bad)) << bad;
    }
    for (const char* bad : {"{1,2}", "{{1,2},{3}}", "{{1,2},{3,4}", "{{1,2}{3,4}}", "{{1,2},{3,4}}}"}) {
        // The braces and the comma between the two pairs are required, and an extra closing brace
        // is refused like a missing one.
        EXPECT_FALSE(Plist::parseRect(bad)) << bad;
    }
}
