// The replay format: every kind of line written and read back the same, the same text again, and
// each malformed file refused with its file and line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pine/ReplayFile.h"

namespace {

using pine::InputEvent;
using pine::ReplayFile;
using Kind = InputEvent::Kind;

// An entry for one input event. The kind is not set, so this relies on input being the default
// kind of an entry.
ReplayFile::Entry input(std::uint64_t step, InputEvent e) {
    ReplayFile::Entry out;
    out.step = step;
    out.input = e;
    return out;
}

const char* kHeader = "replay 1\nwindow 1200x720\nseed 3\n";

}  // namespace

// Fills the fields with values that are easy to lose in text: a negative seed, a number above 32
// bits, hashes with leading zeros or all bits set, and floats with long fractions.
TEST(ReplayFile, EveryLineReadsBackAsWritten) {
    ReplayFile file;
    file.build = "1.0.0 4f2c1a9e07bd-dirty";
    file.rules = 0x9a0c55e1d2f3b4a6ull;
    file.window = {800.0f, 480.0f};
    file.mode = "window";
    file.seed = -1766620800;
    file.hashEvery = 30;
    // One zero and one value of 2^40, which a 32-bit number could not carry.
    file.store = {{"ALL_GuanQia_1", 3}, {"ALL_Music", 0}, {"Big", 1ll << 40}};
    ReplayFile::Entry script;
    script.step = 0;
    script.kind = ReplayFile::Entry::Kind::Script;
    script.words = {"progress", "ALL_ZhangJie", "3"};
    ReplayFile::Entry hash;
    hash.step = 60;
    hash.kind = ReplayFile::Entry::Kind::Hash;
    // The leading zeros matter: the format wants exactly 16 hex digits, so the writer must pad.
    hash.hash = 0x000f3e9a41c2d8b7ull;
    // Steps may repeat but not go back. Several events of one step keep the order in which they
    // are listed, since the comparison below covers the whole list.
    file.entries = {
        script,
        input(10, {Kind::TouchDown, {330.0f, 315.0f}}),
        // Fractions of a drag, and values whose shortest text is long.
        input(11, {Kind::TouchMove, {0.1f, 1.0f / 3.0f}}),
        input(11, {Kind::TouchMove, {-5.5f, 1e-7f}}),
        input(12, {Kind::TouchUp, {1199.999f, 719.5f}}),
        input(20, {Kind::Key, {}, pine::Key::Space}),
        input(20, {Kind::Key, {}, pine::Key::Num1}),
        input(20, {Kind::Key, {}, pine::Key::F}),
        // Keys SDL names in two words or not at all go by their code.
        input(20, {Kind::Key, {}, static_cast<pine::Key>(0x40000059)}),
        input(20, {Kind::Key, {}, static_cast<pine::Key>(0x7654321)}),
        input(21, {Kind::Back}),
        input(30, {Kind::Hover, {600.0f, 360.0f}}),
        input(31, {Kind::PointerLeft}),
        input(40, {Kind::Focus, {}, pine::Key::Unknown, false}),
        input(40, {Kind::Minimise}),
        input(41, {Kind::Restore}),
        input(41, {Kind::Focus, {}, pine::Key::Unknown, true}),
        hash,
    };
    file.end = ReplayFile::End{61, 0xffffffffffffffffull, "hero_life=10 gold=300 stars=3 won=1"};

    const std::string text = file.text();
    std::string error;
    const auto read = ReplayFile::parse(text, "a.replay", error);
    ASSERT_TRUE(read) << error;
    // The entries built here have no line numbers while parsed ones do, so this equality can hold
    // only if the comparison leaves `line` out.
    EXPECT_EQ(*read, file);
    // Writing the parsed file again must give the same bytes, so the text of a replay does not
    // drift from one save to the next.
    EXPECT_EQ(read->text(), text);
    EXPECT_NE(text.find("20 key 0x40000059\n"), std::string::npos) << text;

    // Comments and blank lines are allowed anywhere; a file cut short has no end line.
    const auto shortOne = ReplayFile::parse(
        "# made by hand\n\nreplay 1 # format\nwindow 800x480\nseed 3\n\n"
        "5 back  # here\n",
        "b.replay", error);
    ASSERT_TRUE(shortOne) << error;
    // The missing end line is no error; it shows as an empty `end`.
    EXPECT_FALSE(shortOne->end);
    ASSERT_EQ(shortOne->entries.size(), 1u);
    EXPECT_EQ(shortOne->entries[0].line, 7);
}

TEST(ReplayFile, RefusesMalformedFilesNamingTheLine) {
    struct Case {
        std::string text;
        std::string error;  // the whole message
    };
    const std::string h = kHeader;
    const std::vector<Case> cases = {
        {"", "r:1: empty: not a replay"},
        {"# nothing\n\n", "r:2: empty: not a replay"},
        {"frames 3\n", "r:1: not a replay (it does not start with \"replay 1\")"},
        {"replay 2\n", "r:1: replay format 2; this build reads format 1"},
        {"replay 1\nseed 3\n", "r:2: no window or seed line"},
        {"replay 1\nwindow 1200x720\n4 back\n", "r:3: the window and seed lines come first"},
        {"replay 1\nwindow 10x10\n", "r:2: window wants WIDTHxHEIGHT, as --window does"},
        {"replay 1\nwindow 1200x720\nwindow 800x480\n", "r:3: window given twice"},
        {"replay 1\nseed x\n", "r:2: seed wants a whole number"},
        {"replay 1\nmode tv\n", "r:2: mode is window or headless"},
        {"replay 1\nhash_every 0\n", "r:2: hash_every wants a step count of 1 to 5184000 (a day of play)"},
        {"replay 1\nhash_every 5184001\n",
         "r:2: hash_every wants a step count of 1 to 5184000 (a day of play)"},
        {"\xEF\xBB\xBFreplay 1\nseed 3\n", "r:2: no window or seed line"},  // the mark is not "not a replay"
        {h + "-5 back\n", "r:4: step -5 is negative"},
        {"replay 1\nrules 12\n", "r:2: rules wants 16 hex digits"},
        {"replay 1\nstore ALL_First\n", "r:2: store wants KEY VALUE"},
        {"replay 1\nspeed 2\n", "r:2: unknown line speed"},
        {h + "4 back\nstore A 1\n", "r:5: store belongs before the first step"},
        {h + "9 back\n8 back\n", "r:5: step 8 comes after step 9"},
        {h + "99999999999 back\n", "r:4: step 99999999999 is beyond a day of play"},
        {h + "18446744073709551616 back\n", "r:4: step 18446744073709551616 is beyond a day of play"},
        {h + "4\n", "r:4: step 4 without what happened"},
        {h + "4 jump\n", "r:4: unknown input jump"},
        {h + "4 down 1\n", "r:4: down wants X Y"},
        {h + "4 move 1 nan\n", "r:4: move wants X Y"},
        {h + "4 up 1 inf\n", "r:4: up wants X Y"},
        {h + "4 key NoSuchKey\n", "r:4: key wants a key name (Space, F, 1) or an SDL key code"},
        {h + "4 key 0xzz\n", "r:4: key wants a key name (Space, F, 1) or an SDL key code"},
        {h + "4 focus maybe\n", "r:4: focus is lost or gained"},
        {h + "4 back now\n", "r:4: back takes nothing more"},
        {h + "4 script\n", "r:4: script wants the command"},
        {h + "4 hash 0f3e9a41c2d8b7E5\n", "r:4: hash wants 16 hex digits"},
        {h + "4 end\n", "r:4: end wants the hash, 16 hex digits"},
        {h + "4 end 0f3e9a41c2d8b7e5\n5 back\n", "r:5: nothing may follow the end line"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayFile::parse(c.text, "r", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}
