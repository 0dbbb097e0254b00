// What the browser tests and the benchmark share: the local server, Debian's chromium through
// puppeteer-core, the game's readiness, window points, and the desktop build beside it.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

const here = path.dirname(new URL(import.meta.url).pathname);
export const root = path.resolve(here, "../..");
export const GAME_W = 1200;
export const GAME_H = 720;

// node_modules lives under the build folder (TD_WEB_NODE), never in the checkout.
const nodeDir = process.env.TD_WEB_NODE || path.join(root, "build/web/node");
const require = createRequire(path.join(nodeDir, "package.json"));
const puppeteer = require("puppeteer-core");

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome-stable", "google-chrome"]) {
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error("no chromium on PATH (set CHROMIUM to the browser's path)");
}

export function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// serve.py on a free port; resolves with { url, stop }.
export function startServer(siteDir) {
  return new Promise((resolve, reject) => {
    // A group of its own: python3 may be a launcher (pyenv's) whose child is the server, and
    // stopping the group stops both.
    const server = spawn("python3", [path.join(root, "tools/web/serve.py"), "--port", "0", "--dir", siteDir, "--quiet"], {
      stdio: ["ignore", "pipe", "inherit"],
      detached: true,
    });
    const stop = () => {
      try {
        process.kill(-server.pid, "SIGTERM");
      } catch {
        // already gone
      }
    };
    // Its own group takes no Ctrl+C: the server goes with this process however it ends.
    process.on("exit", stop);
    for (const signal of ["SIGINT", "SIGTERM"])
      process.once(signal, () => {
        stop();
        process.exit(128 + (signal === "SIGINT" ? 2 : 15));
      });
    let out = "";
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve({ url: m[1], stop });
    });
    server.on("exit", (code) => reject(new Error("serve.py ended (" + code + "): " + out)));
  });
}

// One browser, with a profile folder of its own (kept, so a restart finds the same storage).
export async function launch(profileDir, extraArgs = []) {
  const args = [
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    // A page in the background keeps its frames: the tests open several.
    "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
    "--autoplay-policy=user-gesture-required",
    ...extraArgs,
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox"); // chromium refuses root otherwise
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profileDir,
    args,
    defaultViewport: { width: GAME_W, height: GAME_H, deviceScaleFactor: 1 },
    protocolTimeout: 120000,
  });
}

// Console errors, page errors, failed requests: a page that loads cleanly has none.
export function watchProblems(page) {
  const problems = [];
  page.on("console", (m) => {
    if (m.type() === "error") problems.push("console: " + m.text());
  });
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  page.on("requestfailed", (r) => problems.push("request failed: " + r.url() + " " + (r.failure()?.errorText || "")));
  page.on("response", (r) => {
    if (r.status() >= 400) problems.push("HTTP " + r.status() + ": " + r.url());
  });
  return problems;
}

// Until the game's first screen is drawn; a timeout says what the page showed instead.
export async function waitReady(page, timeout = 60000) {
  try {
    await page.waitForFunction(() => !!window.pocketTowers, { timeout, polling: 50 });
  } catch (e) {
    const seen = await page
      .evaluate(() => ({
        cover: document.getElementById("cover")?.className,
        status: document.getElementById("status")?.textContent,
        problem: document.getElementById("problem")?.textContent,
        visibility: document.visibilityState,
      }))
      .catch((why) => String(why));
    throw new Error("the game did not start within " + timeout / 1000 + " s: " + JSON.stringify(seen));
  }
}

export async function dump(page) {
  return JSON.parse(await page.evaluate(() => window.pocketTowers.dump()));
}

// Polls the dump until `check(dump)` holds; the last dump either way, failing with what it saw.
export async function waitDump(page, what, check, timeout = 20000) {
  const end = Date.now() + timeout;
  let d;
  for (;;) {
    d = await dump(page);
    if (check(d)) return d;
    if (Date.now() > end) {
      throw new Error("waited " + timeout / 1000 + " s for " + what + "; scene " + d.scene + ", frame " + d.frame +
        (d.battle ? ", lesson step " + d.battle.NewUser_Step : ""));
    }
    await new Promise((r) => setTimeout(r, 40));
  }
}

// Waits until the game has run `steps` more steps (a screen's opening moves settle).
export async function settle(page, steps = 30) {
  const start = (await dump(page)).frame;
  return waitDump(page, steps + " steps", (d) => d.frame >= start + steps);
}

// A window point (game units, origin bottom-left) to the page's CSS pixels.
export async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById("canvas").getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (x * r.width) / GAME_W, y: r.top + ((GAME_H - y) * r.height) / GAME_H };
}

export async function click(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await new Promise((r) => setTimeout(r, 50));
  await page.mouse.up();
}

// A finger: touchStart, a short hold, touchEnd, through the DevTools protocol.
export async function touch(page, x, y) {
  const p = await pagePoint(page, x, y);
  const cdp = await page.createCDPSession();
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await new Promise((r) => setTimeout(r, 50));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// The desktop build: a headless script run; its stdout, or a throw with its stderr.
export function desktop(binary, args, script) {
  const r = spawnSync(binary, ["--headless", ...args, ...(script !== undefined ? ["--script", "-"] : [])], {
    input: script,
    encoding: "utf8",
    env: { ...process.env, SDL_AUDIODRIVER: "dummy" },
    timeout: 120000,
  });
  if (r.status !== 0) throw new Error(binary + " " + args.join(" ") + " ended with " + r.status + ": " + r.stderr + r.stdout);
  return r.stdout;
}

// Two PNGs of one size compared in the browser's own decoder, in blocks of `block` x `block`
// pixels: the share of blocks whose mean colour lies within `tolerance` in every channel, and the
// mean difference per channel over all pixels. Blocks forgive a picture filtered a little
// differently at its edges, not a missing or moved one.
export async function comparePng(page, aPng, bPng, block, tolerance) {
  return page.evaluate(
    async (a, b, block, tolerance) => {
      const pixels = async (base64) => {
        const blob = await (await fetch("data:image/png;base64," + base64)).blob();
        const bitmap = await createImageBitmap(blob, { colorSpaceConversion: "none", premultiplyAlpha: "none" });
        const c = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = c.getContext("2d");
        g.drawImage(bitmap, 0, 0);
        return { w: bitmap.width, h: bitmap.height, data: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
      };
      const [p, q] = await Promise.all([pixels(a), pixels(b)]);
      if (p.w !== q.w || p.h !== q.h) return { sizes: [p.w, p.h, q.w, q.h] };
      let sum = 0;
      let blocks = 0;
      let within = 0;
      for (let by = 0; by + block <= p.h; by += block) {
        for (let bx = 0; bx + block <= p.w; bx += block) {
          const d = [0, 0, 0];
          for (let y = by; y < by + block; ++y) {
            for (let x = bx; x < bx + block; ++x) {
              const i = 4 * (y * p.w + x);
              for (let k = 0; k < 3; ++k) {
                d[k] += p.data[i + k] - q.data[i + k];
                sum += Math.abs(p.data[i + k] - q.data[i + k]);
              }
            }
          }
          ++blocks;
          if (d.every((v) => Math.abs(v) / (block * block) <= tolerance)) ++within;
        }
      }
      return { share: within / blocks, mean: sum / (3 * p.w * p.h) };
    },
    aPng.toString("base64"),
    bPng.toString("base64"),
    block,
    tolerance
  );
}
