#pragma once
// The script driver for the page's JavaScript (web build only):
//   pocketTowers.run(text [, {realtime: true}]) -> Promise, resolved when the commands are done
//   pocketTowers.dump()                         -> the dump as a JSON string
//   pocketTowers.file(path)                     -> a file of the game's memory (Uint8Array) or null
//   pocketTowers.heapBytes()                    -> the WebAssembly memory's size
// A browser cannot block inside a frame, so a script runs over the following animation frames:
// commands that take no step run at once, `frames`, `wait` and `wait_until` a step at a time,
// as many steps a frame as about 12 ms allow (or, realtime, as many as the game's clock would
// run). Meanwhile the loop runs no steps of its own; it still draws and presents every frame.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace pine {

class App;

class WebBridge {
  public:
    explicit WebBridge(App& app);
    ~WebBridge();
    WebBridge(const WebBridge&) = delete;
    WebBridge& operator=(const WebBridge&) = delete;

    // Once per animation frame, before the loop steps; `due` is the steps the loop's clock would
    // run now. True when a script ran this frame's steps instead: the loop then runs none and
    // forgets its lag. The JavaScript API appears at the second call, the first screen drawn.
    bool frame(int due);

    // What the exported functions call.
    static WebBridge* current();
    // Queues a script; the page's promise for `ticket` is settled when it ends.
    void submit(int ticket, const std::string& text, bool realtime);
    std::string dump() const;

  private:
    struct Line {
        int number = 0;
        std::vector<std::string> words;
    };
    struct Run {
        int ticket = 0;
        bool realtime = false;
        std::vector<Line> lines;
        std::size_t next = 0;  // the line to start next
        long stepsLeft = 0;    // of the current `frames` or `wait`
        // The current `wait_until`: its check, the steps it may still take, its seconds as written.
        std::vector<std::string> until;
        long untilLeft = 0;
        std::string untilSeconds;
        int current = 0;  // the line under way, for messages
    };
    // Advances the front run by one command or one step; false once the run has ended.
    bool advance(Run& run, std::optional<std::string>& error);
    void settle(const Run& run, const std::optional<std::string>& error);
    void publish();

    App& app_;
    std::deque<Run> runs_;
    std::uint64_t frames_ = 0;
};

}  // namespace pine
