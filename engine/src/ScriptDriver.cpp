#include "pine/ScriptDriver.h"
#include "LineWords.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "pine/App.h"
#include "pine/Assets.h"
#include "pine/JsonPath.h"
#include "pine/Layer.h"
#include "pine/Log.h"
#include "pine/ParseNumber.h"
#include "pine/Renderer.h"
#include "pine/Stage.h"

namespace pine {

namespace {

// Shared by the whole process: one driver's seed fixes the clock that secondsNow() gives to all
// callers.
std::optional<long> gFixedClock;

// The whole word must be a finite number, so an empty word, "12x", "nan" and the overflowing
// "1e50" are all refused.
bool toFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

std::string screenName() {
    Scene* scene = Stage::shared().runningScene();
    if (!scene) return "";
    // The screen is the scene's first layer; overlays come after it.
    for (const auto& child : scene->children())
        if (dynamic_cast<Layer*>(child.get())) return child->debugName();
    return scene->debugName();
}

}  // namespace

long secondsNow() {
    return gFixedClock ? *gFixedClock : static_cast<long>(std::time(nullptr));
}

std::optional<long> ScriptDriver::fixedClock() {
    return gFixedClock;
}

ScriptDriver::ScriptDriver(App& app) : app_(app) {}

bool ScriptDriver::load(const std::string& path, std::string& text, std::string& error, std::size_t maxBytes,
                        const std::string& what) {
    const bool fromStdin = path == "-";
    const std::string name = fromStdin ? "standard input" : what + " " + path;
    // Opened without waiting: a FIFO with no writer would block here for ever.
    const int fd =
        fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = "cannot open " + name + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (!fromStdin) {
        const bool stated = ::fstat(fd, &st) == 0;
        if (!stated || !S_ISREG(st.st_mode)) {
            ::close(fd);
            error = name + (stated && S_ISDIR(st.st_mode) ? " is a folder, not a file"
                                                          : " is not a regular file (a FIFO, a device?)");
            return false;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    } else if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        error = name + " is a folder, not a file";
        return false;
    }
    text.clear();
    char buffer[16 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = "cannot read " + name + ": " + std::strerror(errno);
            ok = false;
            break;
        }
        if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
            error = name + " is longer than " + std::to_string(maxBytes / 1024) + " KiB";
            ok = false;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    if (!fromStdin) ::close(fd);
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (ok && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    if (const std::size_t nul = text.find('\0'); ok && nul != std::string::npos) {
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
        error = (fromStdin ? name : path) + ":" + std::to_string(line) + ": a NUL byte in the line";
        ok = false;
    }
    if (!ok) text.clear();
    return ok;
}

namespace {

std::string stepLimit() {
    return std::to_string(ScriptDriver::kMaxSteps) + " steps (an hour of play)";
}

// The steps a count asks for, and whether it is beyond the limit; nothing when the words are
// not a count this check knows.
std::optional<std::string> countError(const std::vector<std::string>& w) {
    if (w.empty()) return std::nullopt;
    const std::string& cmd = w[0];
    long n = 0;
    if (cmd == "frames" && w.size() == 2 && parseWhole(w[1], n) && n > ScriptDriver::kMaxSteps)
        return "frames " + w[1] + " is beyond the limit of " + stepLimit();
    if (cmd == "drag" && w.size() == 6 && parseWhole(w[5], n) && n > ScriptDriver::kMaxSteps)
        return "drag STEPS " + w[5] + " is beyond the limit of " + stepLimit();
    if (cmd == "frames" && w.size() == 2 && !w[1].empty() && w[1][0] != '-' && !parseWhole(w[1], n))
        return "frames " + w[1] + " is not a count (at most " + stepLimit() + ")";
    const bool timed = (cmd == "wait" && w.size() == 2) || (cmd == "wait_until" && w.size() == 5);
    if (timed) {
        char* end = nullptr;
        const double s = std::strtod(w[1].c_str(), &end);
        if (end == w[1].c_str() + w[1].size() && !w[1].empty() && !std::isnan(s) &&
            s > static_cast<double>(ScriptDriver::kMaxSteps) * kStepSeconds)
            return cmd + " " + w[1] + " is beyond the limit of " +
                   std::to_string(static_cast<long>(ScriptDriver::kMaxSteps * kStepSeconds)) +
                   " seconds (an hour of play)";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ScriptDriver::checkCounts(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (auto error = countError(lineWords(line)))
            return name + ":" + std::to_string(number) + ": " + *error;
    return std::nullopt;
}

void ScriptDriver::addCommand(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

// Unlike plain commands, these may run in a replay and are reported to onStateCommand after they
// succeed.
void ScriptDriver::addStateCommand(const std::string& name, Command command) {
    stateCommands_[name] = std::move(command);
}

// One number fixes both the clock and the drand48 family's sequence, and repeating a seed starts
// that sequence over.
void ScriptDriver::seed(long n) {
    gFixedClock = n;
    srand48(n);
}

// Commands such as frames or tap are turned away here, because during a replay the recording alone
// decides steps and input.
std::optional<std::string> ScriptDriver::runStateCommand(const std::vector<std::string>& words) {
    if (words.empty() || (words[0] != "seed" && !stateCommands_.count(words[0])))
        return "a replay runs seed and the game's state commands only, not " +
               (words.empty() ? std::string("nothing") : words[0]);
    return execute(words);
}

void ScriptDriver::addDumpField(const std::string& name, DumpField field) {
    dumpFields_.emplace_back(name, std::move(field));
}

std::optional<std::filesystem::path> ScriptDriver::outputPath(const std::string& name,
                                                              std::string& error) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base =
        fs::weakly_canonical(fs::absolute(outputFolder_.empty() ? "." : outputFolder_, ec), ec);
    const fs::path asked(name);
    const fs::path file = fs::weakly_canonical(asked.is_absolute() ? asked : base / asked, ec);
    // Inside means below it: the relative way there starts with neither ".." nor a root.
    const fs::path way = file.lexically_relative(base);
    if (ec || name.empty() || way.empty() || way == "." || *way.begin() == "..") {
        error = name + " is outside the output folder " +
                (outputFolder_.empty() ? "(here)" : outputFolder_.string()) +
                "; outputs go below it (--out DIR)";
        return std::nullopt;
    }
    return file;
}

// Stops early once the stage asks to end, so fewer than n steps may run. Without a frame log
// nothing is drawn, which keeps long waits quick.
void ScriptDriver::steps(long n) {
    FrameTimes& times = app_.frameTimes();
    for (long i = 0; i < n && !Stage::shared().isEndRequested(); ++i) {
        if (frameLog_.empty()) {
            Stage::shared().step();
            continue;
        }
        // Logged frames run as in the window: a step, then a draw.
        times.beginFrame();
        Stage::shared().step();
        times.stepDone();
        app_.drawFrame();
        times.drawDone();
        times.endFrame();
    }
}

// A failed write is logged and does not fail the script.
void ScriptDriver::writeFrameTimes() {
    if (frameLog_.empty()) return;
    if (!app_.frameTimes().writeCsv(frameLog_)) logError("cannot write " + frameLog_);
}

std::string ScriptDriver::drawingName() const {
    const Renderer* renderer = app_.renderer();
    if (!renderer) return "none";
    if (renderer->isSoftware()) return "compositor";
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer->sdl(), &info) == 0 && info.name ? info.name : "sdl";
}

std::string ScriptDriver::dump() const {
    return dumpOf(true);
}

std::string ScriptDriver::stateDump() const {
    return dumpOf(false);
}

std::string ScriptDriver::dumpOf(bool withDrawing) const {
    JsonWriter json;
    json.beginObject();
    json.key("scene").value(screenName());
    json.key("frame").value(static_cast<unsigned long long>(Stage::shared().stepCount()));
    if (withDrawing) json.key("drawing").value(drawingName());
    for (const auto& [name, field] : dumpFields_) {
        json.key(name);
        field(json);
    }
    json.endObject();
    return json.str();
}

std::optional<std::string> ScriptDriver::execute(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    const std::size_t argc = w.size() - 1;
    auto want = [&](std::size_t n) -> std::optional<std::string> {
        if (argc != n) return cmd + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
        return std::nullopt;
    };
    Stage& stage = Stage::shared();

    if (cmd == "seed") {
        if (auto e = want(1)) return e;
        long n = 0;
        if (!parseWhole(w[1], n)) return "seed wants a whole number";
        seed(n);
        if (onStateCommand) onStateCommand(w);
        return std::nullopt;
    }
    if (auto e = countError(w)) return e;
    if (cmd == "frames") {
        if (auto e = want(1)) return e;
        long n = 0;
        if (!parseWhole(w[1], n) || n < 0) return "frames wants a count of 0 or more";
        steps(n);
        return std::nullopt;
    }
    if (cmd == "wait") {
        if (auto e = want(1)) return e;
        float s = 0;
        if (!toFloat(w[1], s) || s < 0) return "wait wants seconds, 0 or more";
        steps(std::lround(static_cast<double>(s) / kStepSeconds));
        return std::nullopt;
    }
    if (cmd == "tap") {
        if (auto e = want(2)) return e;
        float x = 0, y = 0;
        if (!toFloat(w[1], x) || !toFloat(w[2], y)) return "tap wants X Y";
        stage.touchBegan({x, y});
        steps(1);
        stage.touchEnded({x, y});
        return std::nullopt;
    }
    if (cmd == "drag") {
        if (auto e = want(5)) return e;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        long n = 0;
        if (!toFloat(w[1], x1) || !toFloat(w[2], y1) || !toFloat(w[3], x2) || !toFloat(w[4], y2) ||
            !parseWhole(w[5], n) || n < 1)
            return "drag wants X1 Y1 X2 Y2 STEPS (STEPS at least 1)";
        stage.touchBegan({x1, y1});
        for (long i = 1; i <= n; ++i) {
            steps(1);
            const float t = static_cast<float>(i) / static_cast<float>(n);
            stage.touchMoved({x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
        }
        stage.touchEnded({x2, y2});
        return std::nullopt;
    }
    if (cmd == "back") {
        if (auto e = want(0)) return e;
        stage.backKey();
        return std::nullopt;
    }
    if (cmd == "key") {
        if (auto e = want(1)) return e;
        const Key key = keyFromName(w[1]);
        if (key == Key::Unknown)
            return "key: no key named " + w[1] + " (SDL's names: Space, Escape, F, 1, ...)";
        stage.keyPressed(key);
        return std::nullopt;
    }
    if (cmd == "focus") {
        if (auto e = want(1)) return e;
        if (w[1] != "lost" && w[1] != "gained") return "focus wants lost or gained";
        app_.setFocused(w[1] == "gained");
        return std::nullopt;
    }
    std::string outError;
    if (cmd == "shot") {
        if (auto e = want(1)) return e;
        const std::optional<std::filesystem::path> file = outputPath(w[1], outError);
        if (!file) return "shot " + outError;
        if (!app_.screenshot(*file)) return "cannot write screenshot " + file->string();
        return std::nullopt;
    }
    if (cmd == "dump") {
        if (argc > 1) return "dump takes at most one argument";
        const std::string text = dump();
        if (argc == 0) {
            std::cout << text << std::endl;
            return std::nullopt;
        }
        const std::optional<std::filesystem::path> file = outputPath(w[1], outError);
        if (!file) return "dump " + outError;
        std::error_code ec;
        std::filesystem::create_directories(file->parent_path(), ec);
        std::ofstream out(*file);
        if (!(out << text << '\n')) return "cannot write " + file->string();
        return std::nullopt;
    }
    if (cmd == "expect_complete") {
        if (auto e = want(0)) return e;
        const std::vector<std::string> missing = Assets::missing();
        if (missing.empty()) return std::nullopt;
        std::string list;
        for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
        return "missing assets: " + list;
    }
    if (cmd == "frametimes") {
        if (auto e = want(1)) return e;
        std::optional<std::filesystem::path> file;
        if (w[1] != "off" && !(file = outputPath(w[1], outError))) return "frametimes " + outError;
        writeFrameTimes();
        app_.frameTimes().clear();
        frameLog_ = file ? file->string() : "";
        return std::nullopt;
    }
    if (cmd == "expect") return expect(w);
    if (cmd == "expect_pixel") {
        float x = 0, y = 0;
        long r = 0, g = 0, b = 0, tolerance = 8;
        if ((argc != 5 && argc != 6) || !toFloat(w[1], x) || !toFloat(w[2], y) || !parseWhole(w[3], r) ||
            !parseWhole(w[4], g) || !parseWhole(w[5], b) || (argc == 6 && !parseWhole(w[6], tolerance)))
            return "expect_pixel wants X Y R G B [TOLERANCE]";
        const std::optional<Color4> got = app_.pixelAt({x, y});
        if (!got) return "expect_pixel: (" + w[1] + ", " + w[2] + ") is outside the frame";
        const auto off = [tolerance](long expected, std::uint8_t have) {
            return std::labs(expected - static_cast<long>(have)) > tolerance;
        };
        if (off(r, got->r) || off(g, got->g) || off(b, got->b))
            return "expect_pixel (" + w[1] + ", " + w[2] + "): it is " + std::to_string(got->r) + " " +
                   std::to_string(got->g) + " " + std::to_string(got->b) + ", not " + w[3] + " " + w[4] +
                   " " + w[5] + " within " + std::to_string(tolerance);
        return std::nullopt;
    }
    if (cmd == "wait_until") {
        float seconds = 0;
        if (argc != 4 || !toFloat(w[1], seconds) || seconds < 0)
            return "wait_until wants SECONDS PATH OP VALUE";
        const std::vector<std::string> check{"expect", w[2], w[3], w[4]};
        const long limit = std::lround(static_cast<double>(seconds) / kStepSeconds);
        for (long n = 0;; ++n) {
            std::optional<std::string> failed = expect(check);
            if (!failed) return std::nullopt;
            if (n >= limit || stage.isEndRequested()) return "wait_until: after " + w[1] + " s, " + *failed;
            steps(1);
        }
    }
    if (cmd == "quit") {
        if (auto e = want(0)) return e;
        quit_ = true;
        return std::nullopt;
    }
    if (auto it = commands_.find(cmd); it != commands_.end()) return it->second({w.begin() + 1, w.end()});
    if (auto it = stateCommands_.find(cmd); it != stateCommands_.end()) {
        std::optional<std::string> error = it->second({w.begin() + 1, w.end()});
        if (!error && onStateCommand) onStateCommand(w);
        return error;
    }
    return "unknown command " + cmd;
}

// expect PATH OP VALUE: numbers compare as numbers (== != < <= > >=), anything else as text
// (== !=).
std::optional<std::string> ScriptDriver::expect(const std::vector<std::string>& w) const {
    if (w.size() != 4) return "expect wants PATH OP VALUE";
    const std::string& path = w[1];
    const std::string& op = w[2];
    // "" stands for empty text, which a word cannot be.
    const std::string want = w[3] == "\"\"" ? std::string() : w[3];
    static const std::array<std::string_view, 6> kOps{"==", "!=", "<", "<=", ">", ">="};
    if (std::find(kOps.begin(), kOps.end(), op) == kOps.end())
        return "expect: OP is one of == != < <= > >=, not " + op;
    // Each check builds a fresh dump, so the value is the one at this moment.
    const std::optional<std::string> got = JsonPath::lookup(dump(), path);
    if (!got) return "expect " + path + ": no such value in the dump";
    float a = 0, b = 0;
    bool ok = false;
    // As numbers "10" equals "10.0", which as text it would not. The comparison is in float, so
    // whole numbers above 16777216 can compare equal to their neighbours.
    if (toFloat(*got, a) && toFloat(want, b)) {
        ok = (op == "==" && a == b) || (op == "!=" && a != b) || (op == "<" && a < b) ||
             (op == "<=" && a <= b) || (op == ">" && a > b) || (op == ">=" && a >= b);
    } else if (op == "==" || op == "!=") {
        // True when the texts agree for ==, and when they differ for !=.
        ok = (*got == want) == (op == "==");
    } else {
        return "expect " + path + ": " + op + " compares numbers, and " + *got + " is not one";
    }
    if (ok) return std::nullopt;
    return "expect " + path + " " + op + " " + want + ": it is " + *got;
}

// Returns 0 when the script ends, quits or the stage asks to end, and 1 at the first command that
// fails; later lines are then not run.
int ScriptDriver::run(std::istream& in, const std::string& sourceName) {
    std::string line;
    int number = 0;
    quit_ = false;
    while (!quit_ && !Stage::shared().isEndRequested() && std::getline(in, line)) {
        // Lines without words count too, so the number in an error matches the script as an editor
        // shows it.
        ++number;
        const std::vector<std::string> w = lineWords(line);
        if (w.empty()) continue;
        if (auto error = execute(w)) {
            std::cerr << sourceName << ":" << number << ": " << *error << std::endl;
            // The frames measured up to the failure are still written out.
            writeFrameTimes();
            return 1;
        }
    }
    writeFrameTimes();
    frameLog_.clear();
    return 0;
}

}  // namespace pine
