#include "pine/AppOptions.h"

#include <charconv>
#include <system_error>

#include "pine/ReplayFile.h"
#include "pine/ScriptDriver.h"

namespace pine {

namespace {

// Plain decimal digits only: no sign, no spaces, nothing after.
bool parseDimension(std::string_view text, int& out) {
    // Five digits give at most 99999, which fits an int, so from_chars cannot overflow. "123456"
    // is refused by its length alone.
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

// Splits at the first x or X. A second one lands in the height text and fails the digit check:
// "1200x720x2" leaves "720x2". out is written only when both numbers pass, so a refused text keeps
// the earlier size.
bool parseWindowSize(const std::string& text, Size& out) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseDimension(std::string_view(text).substr(0, x), w) ||
        !parseDimension(std::string_view(text).substr(x + 1), h))
        return false;
    // Both limits are inclusive.
    if (w < AppOptions::kMinWidth || w > AppOptions::kMaxWidth || h < AppOptions::kMinHeight ||
        h > AppOptions::kMaxHeight)
        return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

std::string AppOptions::usage(const std::string& program) const {
    return "Usage: " + program + " [OPTION]...\n" + title +
           ", a tower-defense game.\n"
           "\n"
           "  --window WxH      size of the game's window, " +
           std::to_string(kMinWidth) + ".." + std::to_string(kMaxWidth) + " x " + std::to_string(kMinHeight) +
           ".." + std::to_string(kMaxHeight) +
           " (default 1200x720)\n"
           "  --fullscreen      start in fullscreen (F11 or Alt+Enter switches)\n"
           "  --show-fps        shows the frame counter at the top-left (F3 switches)\n"
           "  --save-dir DIR    folder of the saved progress (default: the user's data folder)\n"
           "  --assets DIR      folder of the game's files (default: the installed ones)\n"
           "  --check-assets DIR  checks every level, table, map, atlas and effect of DIR,\n"
           "                    prints each fault; exit 1 if there is any\n"
           "  --headless        no window and no sound; for scripts\n"
           "  --script FILE     runs the commands of FILE (- for standard input) instead of play\n"
           "  --out DIR         where a script's screenshots and dumps go (default: here)\n"
           "  --record FILE     writes every input of this run to FILE, to replay it\n"
           "  --replay FILE     plays FILE back headless and checks it reaches the same state\n"
           "  --show            with --replay: plays it in the window instead\n"
           "  --help            shows this help and exits\n"
           "  --version         shows the version and exits\n" +
           (helpNotes.empty() ? "" : "\n" + helpNotes);
}

AppOptions::Outcome AppOptions::parse(int argc, char** argv, AppOptions& out, std::string& message) {
    auto fail = [&](std::string text) {
        message = std::move(text);
        return Outcome::Error;
    };
    bool sizeGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--script" || arg == "--save-dir" || arg == "--assets" ||
                                arg == "--check-assets" || arg == "--window" || arg == "--out" ||
                                arg == "--record" || arg == "--replay";
        std::string value;
        if (takesValue) {
            if (i + 1 >= argc) return fail(arg + " needs a value");
            value = argv[++i];
            if (value.empty()) return fail(arg + " needs a value");
        }
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--fullscreen") {
            out.fullscreen = true;
            out.windowGiven = true;
        } else if (arg == "--show-fps") {
            out.showFps = true;
        } else if (arg == "--script") {
            out.script = value;
        } else if (arg == "--save-dir") {
            out.saveDir = value;
        } else if (arg == "--assets") {
            out.assetDir = value;
        } else if (arg == "--check-assets") {
            out.checkAssets = value;
        } else if (arg == "--out") {
            out.outDir = value;
        } else if (arg == "--record") {
            out.record = value;
        } else if (arg == "--replay") {
            out.replayName = value;
        } else if (arg == "--show") {
            out.replayShown = true;
        } else if (arg == "--window") {
            if (!parseWindowSize(value, out.window))
                return fail("--window \"" + value + "\": wants WIDTHxHEIGHT, width " +
                            std::to_string(kMinWidth) + ".." + std::to_string(kMaxWidth) + " and height " +
                            std::to_string(kMinHeight) + ".." + std::to_string(kMaxHeight) +
                            ", for example 1200x720");
            out.windowGiven = true;
            sizeGiven = true;
        } else if (arg == "--help" || arg == "-h") {
            message =
                out.usage(argc > 0 ? std::filesystem::path(argv[0]).filename().string() : out.programName);
            return Outcome::Help;
        } else if (arg == "--version") {
#ifdef __EMSCRIPTEN__
            message = out.title + " " + out.version + " (web)\n";
#else
            message = out.title + " " + out.version + "\n";
#endif
            return Outcome::Version;
        } else {
            return fail("unknown option " + arg + " (--help lists them)");
        }
    }
    if (!out.checkAssets.empty() && (!out.script.empty() || !out.replayName.empty() || !out.record.empty()))
        return fail(
            "--check-assets checks a folder and plays nothing: not with --script, --replay or --record");
    if (!out.replayName.empty()) {
        if (!out.script.empty()) return fail("--replay and --script do not go together");
        if (!out.record.empty()) return fail("--replay and --record do not go together");
        if (sizeGiven) return fail("--replay plays in the window size it was recorded in, not --window");
        if (out.replayShown && out.headless) return fail("--show and --headless do not go together");
        std::string text, error;
        if (!ScriptDriver::load(out.replayName, text, error, ReplayFile::kMaxBytes, "replay"))
            return fail(error);
        auto file = ReplayFile::parse(text, out.replayName, error);
        if (!file) return fail(error);
        out.window = file->window;
        out.windowGiven = true;
        out.headless = !out.replayShown;
        out.replay = std::make_shared<const ReplayFile>(std::move(*file));
    } else if (out.replayShown) {
        return fail("--show goes with --replay FILE");
    }
    if (!out.script.empty()) {
        std::string error;
        if (!ScriptDriver::load(out.script, out.scriptText, error)) return fail(error);
        if (auto beyond =
                ScriptDriver::checkCounts(out.scriptText, out.script == "-" ? "standard input" : out.script))
            return fail(*beyond);
    }
    return Outcome::Run;
}

}  // namespace pine
