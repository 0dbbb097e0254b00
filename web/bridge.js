// window.pocketTowers: the game's script driver for JavaScript (tests, bots, the curious), made
// by the game once its first screen is drawn (engine/src/web/WebBridge.cpp). docs/web.md.
//   await pocketTowers.run("tap 600 300\nwait 1")   // resolves with the step reached
//   JSON.parse(pocketTowers.dump())
//   pocketTowers.file("/rec.replay")                 // Uint8Array, or null
//   pocketTowers.heapBytes()                         // the WebAssembly memory's size now
//   pocketTowers.endRecording()                      // a ?record= file gets its end line
"use strict";

(function () {
  const pending = new Map();
  let nextTicket = 1;
  let runtime = null;

  function run(text, options) {
    const ticket = nextTicket++;
    const promise = new Promise((resolve, reject) => pending.set(ticket, { resolve, reject }));
    const words = String(text);
    const size = runtime.lengthBytesUTF8(words) + 1;
    const at = runtime.alloc(size);
    runtime.stringToUTF8(words, at, size);
    runtime.run(ticket, at, options && options.realtime ? 1 : 0);
    runtime.free(at);
    return promise;
  }

  function dump() {
    return runtime.UTF8ToString(runtime.dump());
  }

  function file(path) {
    if (!runtime.FS) return null;
    try {
      return runtime.FS.readFile(String(path));
    } catch (e) {
      return null;
    }
  }

  window.pocketTowersBridge = {
    ready(r) {
      runtime = r;
      window.pocketTowers = Object.freeze({
        run,
        dump,
        file,
        heapBytes: () => runtime.heapBytes(),
        endRecording: () => runtime.endRecording(),
      });
      if (window.pocketTowersPage) window.pocketTowersPage.started();
      window.dispatchEvent(new Event("pockettowersready"));
    },
    settle(ticket, error, step) {
      const p = pending.get(ticket);
      if (!p) return;
      pending.delete(ticket);
      if (error === null) p.resolve(step);
      else p.reject(new Error(error));
    },
  };
})();
