#pragma once
// The script driver for the page's JavaScript (web build only):
//   pocketTowers.run(text [, {realtime: true}]) -> Promise, resolved when the commands are done
//   pocketTowers.dump()                         -> the dump as a JSON string
//   pocketTowers.file(path)                     -> a file of the game's memory (Uint8Array) or null
//   pocketTowers.heapBytes()                    -> the WebAssembly memory's size
//   pocketTowers.endRecording()                 -> ends a ?record= file with its end line
// A browser cannot block inside a frame, so a script runs over the following animation frames:
// commands that take no step run at once, `frames`, `wait` and `wait_until` a step at a time,
// as many steps a frame as about 12 ms allow (or, realtime, as many as the game's clock would
// run). Meanwhile the loop runs no steps of its own; it still draws and presents every frame.

#include <cstdint>
#include <string>

#include "pine/ScriptRunner.h"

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
    void endRecording();

  private:
    App& app_;
    ScriptRunner runner_;
    std::uint64_t frames_ = 0;
};

}  // namespace pine
