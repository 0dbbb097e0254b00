// The web build's figures beside the desktop's, measured in one run (docs/web.md):
//   node tests/web/bench.mjs [SITE [DESKTOP_GAME]]     (defaults: build/web/site, build/release/towerdefense)
// the download (each file, raw, gzip as serve.py sends it, brotli as a host may), opening the
// page to the first menu frame, battle frame times (the game's own `frametimes`: step + draw of
// each frame, median and p99) in a typical and a heavy battle, and the wasm heap in the heavy one.
// RUNS=N opens the page N times (default 5). Prints a Markdown report.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { desktop, launch, root, startServer, tempDir, waitReady } from "./lib.mjs";

const site = path.resolve(process.argv[2] || path.join(root, "build/web/site"));
const desktopGame = path.resolve(process.argv[3] || path.join(root, "build/release/towerdefense"));
const runs = Number(process.env.RUNS || 5);
const work = tempDir("pt-web-bench-");

// Typical: chapter 2 level 1 with its waves running (as frame_bench); heavy: chapter 3's last
// level near three minutes in, the field full (14 turrets, waves of monsters, two dozen shots).
// Each: reach it, let the autoplayer build, then 10 s timed.
const battles = [
  { name: "typical (2-1, from 40 s)", reach: "2 2 1", until: 40 },
  { name: "heavy (3-15, from 170 s)", reach: "2 3 15", until: 170 },
];
const script = (b, csv) =>
  ["seed 1", "reach " + b.reach, "autoplay " + b.reach + " " + b.until, "frametimes " + csv, "wait 10", "frametimes off"].join("\n");

function quantile(sorted, q) {
  if (!sorted.length) return NaN;
  const i = Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1));
  return sorted[i];
}
function frameStats(csv) {
  const work = csv
    .trim()
    .split("\n")
    .slice(1)
    .map((l) => l.split(",").map(Number))
    .map(([, step, draw]) => step + draw)
    .sort((a, b) => a - b);
  return { n: work.length, median: quantile(work, 0.5), p99: quantile(work, 0.99) };
}
const ms = (x) => (Number.isFinite(x) ? x.toFixed(2) : "-");
const kb = (n) => (n / 1024).toFixed(0) + " KB";
const median = (xs) => quantile([...xs].sort((a, b) => a - b), 0.5);

const report = [];
const line = (s = "") => report.push(s);

// ---- the download
line("### Download (" + (site.startsWith(root + path.sep) ? path.relative(root, site) : site) + ")");
line();
line("| file | raw | gzip -6 (serve.py) | brotli |");
line("|---|---:|---:|---:|");
let totals = [0, 0, 0];
for (const name of fs.readdirSync(site).sort()) {
  const file = path.join(site, name);
  if (!fs.statSync(file).isFile()) continue;
  const bytes = fs.readFileSync(file);
  const sizes = [
    bytes.length,
    zlib.gzipSync(bytes, { level: 6 }).length,
    zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9 } }).length,
  ];
  totals = totals.map((t, i) => t + sizes[i]);
  line("| " + name + " | " + sizes.map(kb).join(" | ") + " |");
}
line("| all | " + totals.map(kb).join(" | ") + " |");
line();

// ---- the browser
const server = await startServer(site);
const browser = await launch(path.join(work, "profile"));
try {
  const opens = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext(); // nothing cached, a new player
    const page = await context.newPage();
    await page.goto(server.url);
    await waitReady(page);
    opens.push(await page.evaluate(() => [window.pocketTowersPage.firstFrameAt, window.pocketTowersPage.startedAt]));
    await context.close();
  }
  const desktopOpens = [];
  for (let i = 0; i < runs; ++i) {
    const t = process.hrtime.bigint();
    const out = path.join(work, "d-open-" + i);
    desktop(desktopGame, ["--save-dir", path.join(out, "save"), "--out", out], "frames 1\nshot first.png\n");
    desktopOpens.push(Number(process.hrtime.bigint() - t) / 1e6);
  }
  line("### Opening to the first menu frame (median of " + runs + ")");
  line();
  line("| | ms |");
  line("|---|---:|");
  const firstFrame = median(opens.map((o) => o[0]));
  line("| browser: page opened to the first menu frame (local server) | " + ms(firstFrame) + " |");
  line("| browser: page opened to the rest of the files in, pocketTowers ready | " + ms(median(opens.map((o) => o[1]))) + " |");
  line("| desktop headless: process start to the menu drawn and written | " + ms(median(desktopOpens)) + " |");
  line("| first frame, browser / desktop | " + (firstFrame / median(desktopOpens)).toFixed(2) + " |");
  line();

  // Each renderer in the browser: the game's own `frametimes` (step + draw, frames back to back),
  // then the browser's frame intervals while the battle plays on at the game's pace.
  const renderers = ["software", "opengles2"];
  const rows = [];
  for (const b of battles) {
    const out = path.join(work, "d-" + b.reach.replace(/ /g, "-"));
    desktop(desktopGame, ["--save-dir", path.join(out, "save"), "--out", out], script(b, "frames.csv"));
    const here = frameStats(fs.readFileSync(path.join(out, "frames.csv"), "utf8"));
    rows.push({ battle: b.name, where: "desktop headless (compositor)", work: here });
    for (const renderer of renderers) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(server.url + "?renderer=" + renderer);
      await waitReady(page);
      await page.evaluate((s) => window.pocketTowers.run(s), script(b, "/frames.csv"));
      const csv = await page.evaluate(() => new TextDecoder().decode(window.pocketTowers.file("/frames.csv")));
      const intervals = await page.evaluate(async () => {
        const stamps = [];
        let on = true;
        const tick = (t) => {
          stamps.push(t);
          if (on) requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
        await window.pocketTowers.run("wait 5", { realtime: true });
        on = false;
        return stamps.slice(1).map((t, i) => t - stamps[i]);
      });
      const heapBytes = await page.evaluate(() => window.pocketTowers.heapBytes());
      await context.close();
      const sorted = [...intervals].sort((x, y) => x - y);
      rows.push({
        battle: b.name,
        where: "browser, " + (renderer === "software" ? "the game's compositor" : "WebGL"),
        work: frameStats(csv),
        interval: { median: quantile(sorted, 0.5), p99: quantile(sorted, 0.99) },
        heapBytes,
      });
    }
  }
  line("### Battle frames (ms): step + draw of each frame (600 frames back to back), and the browser's frame interval at the game's pace (5 s)");
  line();
  line("| battle | where | median | p99 | p99 / desktop p99 | interval median | interval p99 |");
  line("|---|---|---:|---:|---:|---:|---:|");
  for (const r of rows) {
    const desk = rows.find((x) => x.battle === r.battle && x.where.startsWith("desktop"));
    line("| " + r.battle + " | " + r.where + " | " + ms(r.work.median) + " | " + ms(r.work.p99) + " | " +
      (r.work.p99 / desk.work.p99).toFixed(2) + " | " + ms(r.interval?.median) + " | " + ms(r.interval?.p99) + " |");
  }
  line();
  // The desktop's peak memory for the same heavy battle, as the kernel counts it.
  const heavy = battles[battles.length - 1];
  const timed = spawnSync("/usr/bin/time", ["-f", "%M", desktopGame, "--headless", "--save-dir", path.join(work, "d-rss"),
    "--script", "-"], { input: script(heavy, path.join(work, "rss.csv")), encoding: "utf8",
    env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
  const rss = timed.status === 0 ? Number(timed.stderr.trim().split("\n").pop()) * 1024 : NaN;
  line("### Memory in the heavy battle");
  line();
  line("| | MB |");
  line("|---|---:|");
  for (const r of rows.filter((x) => x.battle === heavy.name && x.heapBytes))
    line("| " + r.where + ": the wasm heap | " + (r.heapBytes / 1048576).toFixed(1) + " |");
  line("| desktop: peak resident set | " + (Number.isFinite(rss) ? (rss / 1048576).toFixed(1) : "(no /usr/bin/time)") + " |");
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(report.join("\n"));
