// The page around the game: fits the canvas to the window in 5:3, shows the download, says
// plainly what went wrong when the game cannot start, and offers full screen. Loaded before the
// game's own script, which picks up `Module` from here.
"use strict";

(function () {
  const ASPECT = 5 / 3;
  const canvas = document.getElementById("canvas");
  const cover = document.getElementById("cover");
  const bar = document.getElementById("bar");
  const fill = document.getElementById("fill");
  const statusLine = document.getElementById("status");
  const fullButton = document.getElementById("full");
  const noticeBox = document.getElementById("notice");
  const restLine = document.getElementById("rest");
  let failed = false;
  let started = false; // the first frame is on the canvas
  let ready = false; // every file is in: the game takes input, window.pocketTowers is there

  // ---- the canvas: as large as fits, 5:3, centred; the rest of the window stays dark
  function fit() {
    const view = window.visualViewport;
    const w = view ? view.width : window.innerWidth;
    const h = view ? view.height : window.innerHeight;
    let cw = w;
    let ch = w / ASPECT;
    if (ch > h) {
      ch = h;
      cw = h * ASPECT;
    }
    // Whole CSS pixels, so the picture is not blurred by a half-pixel offset.
    cw = Math.max(1, Math.floor(cw));
    ch = Math.max(1, Math.floor(ch));
    canvas.style.width = cw + "px";
    canvas.style.height = ch + "px";
    canvas.style.left = Math.floor((w - cw) / 2) + "px";
    canvas.style.top = Math.floor((h - ch) / 2) + "px";
  }
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", () => setTimeout(fit, 50));
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);
  document.addEventListener("fullscreenchange", fit);
  fit();

  // ---- full screen (the whole stage, so the button and the letterbox come along)
  const stage = document.getElementById("stage");
  const canFullscreen = !!(stage.requestFullscreen || stage.webkitRequestFullscreen);
  fullButton.addEventListener("click", () => {
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else {
      const request = stage.requestFullscreen || stage.webkitRequestFullscreen;
      Promise.resolve(request.call(stage, { navigationUI: "hide" }))
        .then(() => {
          // A phone turns to landscape where it may; elsewhere this just fails.
          if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("landscape");
        })
        .catch(() => {});
    }
    fullButton.blur();
    canvas.focus();
  });

  // ---- problems: one message, naming what failed, with a reload button
  function fail(title, text) {
    if (failed) return;
    failed = true;
    cover.classList.remove("gone");
    cover.classList.add("failed");
    cover.querySelector("#problem h1").textContent = title;
    cover.querySelector("#problem p").innerHTML = text;
    fullButton.style.display = "none";
  }
  document.getElementById("reload").addEventListener("click", () => location.reload());
  function escapeHtml(s) {
    return String(s).replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c]);
  }
  function fileName(url) {
    try {
      return decodeURIComponent(new URL(url, location.href).pathname.split("/").pop()) || url;
    } catch (e) {
      return url;
    }
  }
  function loadFailed(url, why) {
    fail(
      "The game could not be loaded",
      "The file <code>" + escapeHtml(fileName(url)) + "</code> did not arrive (" + escapeHtml(why) +
        "). Check the connection and reload the page; a reload often helps."
    );
  }

  // A message the game sends to the player (no progress kept, for one): over the game, dismissed
  // by a tap, never blocking it.
  function notice(title, text) {
    noticeBox.innerHTML = (title ? "<b>" + escapeHtml(title) + "</b>" : "") + escapeHtml(text);
    noticeBox.style.display = "block";
  }
  noticeBox.addEventListener("click", () => (noticeBox.style.display = "none"));

  function hasWebGL() {
    try {
      const c = document.createElement("canvas");
      return !!(c.getContext("webgl2") || c.getContext("webgl"));
    } catch (e) {
      return false;
    }
  }

  // ---- the download: bytes of every file the game asks for before it starts
  const files = new Map(); // url -> { loaded, total }
  let dataStatus = null; // what the data package last said: { loaded, total }
  function formatBytes(n) {
    return n >= 1048576 ? (n / 1048576).toFixed(1) + " MB" : Math.max(1, Math.round(n / 1024)) + " KB";
  }
  function showProgress() {
    if (failed) return;
    if (started) {
      // The menu is up; the rest of the game's files still arrive (taps wait for them).
      if (!ready && dataStatus && dataStatus.total > 0) {
        restLine.style.display = "block";
        restLine.textContent = "Loading the game\u2026 " + Math.floor((100 * dataStatus.loaded) / dataStatus.total) + " %";
      }
      return;
    }
    let loaded = 0;
    let total = 0;
    let known = true;
    for (const f of files.values()) {
      loaded += f.loaded;
      if (f.total) total += Math.max(f.total, f.loaded);
      else known = false;
    }
    if (dataStatus) {
      loaded += dataStatus.loaded;
      total += dataStatus.total;
    }
    if (known && total > 0) {
      bar.classList.remove("unknown");
      fill.style.width = Math.min(100, (100 * loaded) / total).toFixed(1) + "%";
      statusLine.textContent = formatBytes(loaded) + " of " + formatBytes(total);
    } else {
      bar.classList.add("unknown");
      statusLine.textContent = loaded > 0 ? formatBytes(loaded) : "Loading\u2026";
    }
  }

  // Fetches a file, counting its bytes as they come. The real size is Content-Length, or the
  // local server's X-Raw-Length when it sends the file compressed (the count is of bytes after
  // decompression).
  async function fetchCounted(url) {
    let response;
    try {
      response = await fetch(url, { credentials: "same-origin" });
    } catch (e) {
      throw { url, why: "no connection" };
    }
    if (!response.ok) throw { url, why: "HTTP " + response.status + (response.statusText ? " " + response.statusText : "") };
    const entry = { loaded: 0, total: 0 };
    files.set(url, entry);
    const raw = response.headers.get("X-Raw-Length");
    const length = response.headers.get("Content-Length");
    if (raw) entry.total = Number(raw);
    else if (length && !response.headers.get("Content-Encoding")) entry.total = Number(length);
    if (!response.body || !response.body.getReader) {
      const buffer = await response.arrayBuffer();
      entry.loaded = buffer.byteLength;
      showProgress();
      return buffer;
    }
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      let part;
      try {
        part = await reader.read();
      } catch (e) {
        throw { url, why: "the connection broke off" };
      }
      if (part.done) break;
      chunks.push(part.value);
      entry.loaded += part.value.byteLength;
      showProgress();
    }
    const bytes = new Uint8Array(entry.loaded);
    let at = 0;
    for (const c of chunks) {
      bytes.set(c, at);
      at += c.byteLength;
    }
    entry.total = entry.loaded;
    return bytes.buffer;
  }

  // The game's script is the one script tag after this one.
  function gameScript() {
    const scripts = Array.from(document.querySelectorAll("script[src]"));
    return scripts.find((s) => !/(^|\/)(page|bridge)\.js$/.test(s.getAttribute("src")));
  }

  // ---- start-up checks, before the game's script runs
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail(
      "This browser cannot run the game",
      "Pocket Towers needs WebAssembly, which this browser lacks or has turned off. " +
        "A current Firefox, Chrome, Edge or Safari runs it."
    );
  }
  const webgl = hasWebGL();

  // Words of the page's address handed to the game: ?record=FILE (a replay in the browser's
  // memory, for the tests), ?fps (the frame counter).
  const query = new URLSearchParams(location.search);
  const args = [];
  if (query.get("record")) args.push("--record", query.get("record"));
  if (query.has("fps")) args.push("--show-fps");

  const Module = {
    canvas,
    arguments: args,
    webgl,
    print: (text) => console.log(text),
    // The game's log lines say their level: only errors are errors.
    printErr: (text) => {
      if (/^\[info\]/.test(text)) console.info(text);
      else if (/^\[warn/.test(text)) console.warn(text);
      else console.error(text);
    },
    setStatus: (text) => {
      // The data package reports "Downloading data... (loaded/total)".
      const m = /\((\d+)\/(\d+)\)/.exec(text || "");
      if (m) {
        dataStatus = { loaded: Number(m[1]), total: Number(m[2]) };
        showProgress();
      }
    },
    monitorRunDependencies: () => {},
    // The wasm is fetched here rather than by the runtime, so the bar counts its bytes.
    instantiateWasm: (imports, success) => {
      const script = gameScript();
      const url = script ? script.getAttribute("src").replace(/\.js(\?.*)?$/, ".wasm") : "towerdefense.wasm";
      fetchCounted(url)
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => success(result.instance, result.module))
        .catch((e) => {
          if (e && e.url) loadFailed(e.url, e.why);
          else fail("The game could not start", "This browser could not run the game's code (" + escapeHtml(e) + ").");
        });
      return {};
    },
    onAbort: (what) => {
      fail(
        "The game stopped",
        "Something went wrong inside the game (" + escapeHtml(what) + "). Reloading the page starts it again; " +
          "saved progress is kept."
      );
    },
  };
  window.Module = Module;

  function uncover() {
    if (failed || started) return;
    started = true;
    dataStatus = null; // what comes now is the rest of the files
    cover.classList.add("gone");
    if (canFullscreen) fullButton.style.display = "block";
    canvas.focus();
  }

  // The game calls these through the page (its web platform layer). The times are milliseconds
  // since the page was opened.
  window.pocketTowersPage = {
    // The first frame is on the canvas: the cover goes (the rest of the game's files may still
    // be on their way).
    firstFrame() {
      window.pocketTowersPage.firstFrameAt = performance.now();
      uncover();
    },
    // window.pocketTowers is there.
    started() {
      window.pocketTowersPage.startedAt = performance.now();
      ready = true;
      restLine.style.display = "none";
      uncover();
    },
    notice,
    fail,
    loadFailed,
    webgl,
  };

  // A script or data file that never arrives shows up as an error event on its element or as an
  // uncaught error from the package loader (naming the address).
  window.addEventListener(
    "error",
    (event) => {
      const t = event.target;
      if (t && t !== window && (t.src || t.href)) {
        loadFailed(t.src || t.href, "it could not be fetched");
        return;
      }
      if (ready || failed) return;
      const message = String((event.error && event.error.message) || event.message || "");
      const url = /(https?:\/\/\S+)/.exec(message) || /NetworkError for: (\S+)/.exec(message);
      if (url) loadFailed(url[1], message.replace(url[0], "").replace(/^Uncaught Error:?\s*/, "").replace(/[\s:]+$/, "") || "it could not be fetched");
    },
    true
  );
  window.addEventListener("unhandledrejection", (event) => {
    if (ready || failed) return;
    const message = String((event.reason && event.reason.message) || event.reason || "");
    const url = /(https?:\/\/\S+)/.exec(message);
    if (url) loadFailed(url[1], "it could not be fetched");
  });

  showProgress();
})();
