// The web build in headless chromium, against the local server, as a player meets it.
//   node --test tests/web/test.mjs     (tests/web/run.sh sets the folders up)
// TD_WEB_SITE: the site (build/web/site); TD_DESKTOP: the desktop game, for its screenshot and
// to replay the browser's recording.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {
  GAME_H,
  GAME_W,
  click,
  comparePng,
  desktop,
  dump,
  launch,
  pagePoint,
  root,
  settle,
  startServer,
  tempDir,
  touch,
  waitDump,
  waitReady,
  watchProblems,
} from "./lib.mjs";

const site = process.env.TD_WEB_SITE || path.join(root, "build/web/site");
const desktopGame = process.env.TD_DESKTOP || path.join(root, "build/test/towerdefense");
const work = tempDir("pt-web-test-");
const profile = path.join(work, "profile");
const RECORDING = "/browser.replay";

let server;
let browser;
let page; // the first player's page, kept from test to test

before(async () => {
  server = await startServer(site);
  browser = await launch(profile);
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (!process.env.TD_WEB_KEEP) fs.rmSync(work, { recursive: true, force: true });
});

// The path of a new player, by taps at window points (the lesson's own cells and buttons).
async function newPlayerPath(p, tap) {
  await settle(p, 10);
  await tap(p, 600, 360); // adventure
  await waitDump(p, "the chapter select", (d) => d.scene === "C_ZhangJie_Chose");
  await settle(p, 35);
  await tap(p, 600, 360); // chapter 1
  await waitDump(p, "the level select", (d) => d.scene === "C_GuanQia_Chose");
  await settle(p, 35);
  await tap(p, 600, 360); // level 1 goes straight to its battle
  await waitDump(p, "the first lesson", (d) => d.battle?.NewUser_Step === 1, 30000);
  await tap(p, 330, 315); // the one cell the lesson lets us build on
  await waitDump(p, "the build menu", (d) => d.battle?.Is_Battery_Creat === true);
  await settle(p, 20);
  await tap(p, 330, 405); // its first turret
  const d = await waitDump(p, "the turret built", (d) => d.battle?.Battery_List.length === 1);
  assert.equal(d.battle.NewUser_Step, 3, "the lesson moves on to the turret's ring");
  return d;
}

test("the page loads with no error and shows the main menu as the desktop draws it", async () => {
  page = await browser.newPage();
  const problems = watchProblems(page);
  await page.goto(server.url + "?record=" + RECORDING);
  await waitReady(page);
  assert.equal((await dump(page)).scene, "HelloWorld");
  // The cover is gone and the canvas is the window, 5:3.
  const layout = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const b = c.getBoundingClientRect();
    return {
      shown: [b.width, b.height],
      pixels: [c.width, c.height],
      cover: getComputedStyle(document.getElementById("cover")).pointerEvents,
    };
  });
  assert.deepEqual(layout, { shown: [GAME_W, GAME_H], pixels: [GAME_W, GAME_H], cover: "none" });
  await settle(page, 2);
  const shot = await menuShot(page);
  fs.writeFileSync(path.join(work, "browser-menu.png"), shot);
  await sameAsDesktop(page, shot);
  assert.deepEqual(problems, []);
});

// The desktop's headless shot of the menu, made once.
let desktopMenu;
async function sameAsDesktop(p, shot) {
  if (!desktopMenu) {
    const out = path.join(work, "desktop");
    desktop(desktopGame, ["--save-dir", path.join(out, "save"), "--out", out], "frames 2\nshot menu.png\n");
    desktopMenu = fs.readFileSync(path.join(out, "menu.png"));
  }
  // WebGL filters the pictures where the desktop's compositor resamples them: edges differ a
  // little, nothing else may (a missing button is some 2 % of the blocks). The compositor in
  // the browser gives the very same pixels.
  const diff = await comparePng(p, shot, desktopMenu, 4, 16);
  assert.ok(diff.share >= 0.995 && diff.mean <= 2, "the menu differs from the desktop's: " + JSON.stringify(diff));
}

async function menuShot(p) {
  await p.$eval("#full", (b) => (b.style.visibility = "hidden")); // the page's, not the game's
  const shot = await p.screenshot({ clip: { x: 0, y: 0, width: GAME_W, height: GAME_H } });
  await p.$eval("#full", (b) => (b.style.visibility = ""));
  return shot;
}

test("drawn with WebGL, the menu is the desktop's too", async () => {
  const context = await browser.createBrowserContext();
  try {
    const p = await context.newPage();
    const problems = watchProblems(p);
    await p.goto(server.url + "?renderer=opengles2");
    await waitReady(p);
    assert.equal((await dump(p)).drawing, "opengles2");
    await settle(p, 2);
    const shot = await menuShot(p);
    fs.writeFileSync(path.join(work, "browser-menu-webgl.png"), shot);
    await sameAsDesktop(p, shot);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("the canvas stays 5:3 and centred as the window turns and resizes", async () => {
  const cases = [
    { w: 800, h: 1000, canvas: [0, 260, 800, 480] }, // a phone held upright
    { w: 1000, h: 500, canvas: [83, 0, 833, 500] }, // turned, wider than 5:3
    { w: 1200, h: 720, canvas: [0, 0, 1200, 720] },
  ];
  try {
    for (const c of cases) {
      await page.setViewport({ width: c.w, height: c.h, deviceScaleFactor: 1 });
      await page.waitForFunction(
        (w) => document.getElementById("canvas").getBoundingClientRect().width === w,
        { timeout: 5000 },
        c.canvas[2]
      );
      const r = await page.evaluate(() => {
        const b = document.getElementById("canvas").getBoundingClientRect();
        return [b.left, b.top, b.width, b.height];
      });
      assert.deepEqual(r, c.canvas, c.w + " x " + c.h);
    }
  } finally {
    await page.setViewport({ width: GAME_W, height: GAME_H, deviceScaleFactor: 1 });
  }
});

test("a new player reaches the building lesson with the mouse; the recording replays on the desktop", async () => {
  const problems = watchProblems(page);
  await newPlayerPath(page, click);
  assert.deepEqual(problems, []);
  // The first lesson starts at once: two more seconds of it, so the recording holds a few hashes.
  await settle(page, 120);
  const recorded = await page.evaluate((file) => {
    window.pocketTowers.endRecording();
    const bytes = window.pocketTowers.file(file);
    return bytes ? new TextDecoder().decode(bytes) : null;
  }, RECORDING);
  assert.ok(recorded, "the browser wrote no recording");
  assert.match(recorded, /^build .*web/m, "the recording names the web build");
  const file = path.join(work, "browser.replay");
  fs.writeFileSync(file, recorded);
  const said = desktop(desktopGame, ["--replay", file]);
  const hashes = /(\d+) hashes and the end match/.exec(said);
  assert.ok(hashes && Number(hashes[1]) >= 5, said);
});

test("a new player reaches the building lesson by touch", async () => {
  const context = await browser.createBrowserContext(); // storage of its own: a new player
  try {
    const p = await context.newPage();
    await p.setViewport({ width: GAME_W, height: GAME_H, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    const problems = watchProblems(p);
    await p.goto(server.url);
    await waitReady(p);
    // Two fingers at once on the menu's meadow, apart and then pinching: nothing opens, nothing
    // breaks.
    const cdp = await p.createCDPSession();
    const fingers = [await pagePoint(p, 150, 150), await pagePoint(p, 850, 120)];
    await cdp.send("Input.dispatchTouchEvent", {
      type: "touchStart",
      touchPoints: fingers.map((f, i) => ({ x: f.x, y: f.y, id: i + 1 })),
    });
    await cdp.send("Input.dispatchTouchEvent", {
      type: "touchMove",
      touchPoints: fingers.map((f, i) => ({ x: f.x + 40, y: f.y + 20, id: i + 1 })),
    });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await cdp.detach();
    await settle(p, 30);
    assert.equal((await dump(p)).scene, "HelloWorld", "two fingers opened a screen");
    await newPlayerPath(p, touch);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("a battle behind another tab is paused when the player comes back", async () => {
  const context = await browser.createBrowserContext();
  try {
    const p = await context.newPage();
    await p.goto(server.url);
    await waitReady(p);
    await p.evaluate(() => window.pocketTowers.run("seed 1\nreach 2 1 2\nautoplay 2 1 2 10"));
    assert.equal((await dump(p)).battle.Is_Pause, false);
    // A hidden page gets no frames: the game hears of it when it is shown again.
    const other = await context.newPage();
    await other.bringToFront();
    await new Promise((r) => setTimeout(r, 300));
    await other.close();
    await p.bringToFront();
    await waitDump(p, "the battle paused by the hidden tab", (d) => d.battle?.Is_Pause === true);
    await settle(p, 30);
    assert.equal((await dump(p)).battle.Is_Pause, true, "the battle went on by itself");
  } finally {
    await context.close();
  }
});

test("saved progress is kept across a reload and a browser restart", async () => {
  await page.evaluate(() => window.pocketTowers.run("progress ALL_GuanQia_1 2\nprogress ALL_Monster_Open_3 1"));
  const kept = (d) => d.store.ALL_GuanQia_1 === 2 && d.store.ALL_Monster_Open_3 === true;
  assert.ok(kept(await dump(page)), "the store did not take the values");
  // At once: a save the game has made is on disk before it says so.
  await page.reload();
  await waitReady(page);
  assert.ok(kept(await dump(page)), "a reload lost the progress: " + JSON.stringify((await dump(page)).store));
  await browser.close();
  browser = await launch(profile);
  page = await browser.newPage();
  await page.goto(server.url);
  await waitReady(page);
  assert.ok(kept(await dump(page)), "a browser restart lost the progress");
});

test("a second tab says the game is open elsewhere and leaves the first one's progress alone", async () => {
  const second = await browser.newPage();
  try {
    await second.goto(server.url);
    await waitReady(second);
    await second.evaluate(() => window.pocketTowers.run("progress ALL_GuanQia_1 0\nframes 2"));
    const notice = await second.$eval("#notice", (n) => (n.style.display === "block" ? n.textContent : ""));
    assert.match(notice, /another tab|elsewhere/i);
  } finally {
    await second.close();
  }
  await page.reload();
  await waitReady(page);
  assert.equal((await dump(page)).store.ALL_GuanQia_1, 2, "the second tab's change reached the first's store");
});

// What a browser does when the player refuses sites' storage, and when it is full.
const noStorage = [
  {
    name: "storage blocked",
    prepare: (p) =>
      p.evaluateOnNewDocument(() => {
        for (const name of ["localStorage", "indexedDB"]) {
          Object.defineProperty(window, name, {
            get() {
              throw new DOMException("Access is denied for this document.", "SecurityError");
            },
          });
        }
      }),
  },
  {
    name: "storage full",
    prepare: (p) =>
      p.evaluateOnNewDocument(() => {
        // Filled with someone else's data down to the last byte.
        let n = 0;
        for (let size = 1 << 20; size >= 1; size >>= 1) {
          const block = "x".repeat(size);
          for (;;) {
            try {
              localStorage.setItem("other-" + n++, block);
            } catch {
              break;
            }
          }
        }
      }),
  },
];

for (const c of noStorage) {
  test("with " + c.name + " the game says once that progress cannot be kept, and a battle plays", async () => {
    const context = await browser.createBrowserContext();
    try {
      const p = await context.newPage();
      const dialogs = [];
      p.on("dialog", (d) => {
        dialogs.push(d.message());
        d.dismiss();
      });
      await c.prepare(p);
      await p.goto(server.url);
      await waitReady(p);
      await p.evaluate(() => window.pocketTowers.run("progress ALL_GuanQia_1 1\nframes 30"));
      const notice = await p.evaluate(() => {
        const n = document.getElementById("notice");
        return n.style.display === "block" ? n.textContent : "";
      });
      const said = [notice, ...dialogs].filter((s) => /progress|save/i.test(s));
      assert.equal(said.length, 1, "said " + JSON.stringify({ notice, dialogs }));
      await p.evaluate(() => window.pocketTowers.run("reach 2 1 2\nautoplay 2 1 2"));
      const d = await dump(p);
      assert.equal(d.battle?.Is_Over, true, "the battle did not reach its end");
    } finally {
      await context.close();
    }
  });
}

test("without WebGL the page says what is missing or the game still draws", async () => {
  const context = await browser.createBrowserContext();
  try {
    const p = await context.newPage();
    await p.evaluateOnNewDocument(() => {
      const plain = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : plain.call(this, kind, ...rest);
      };
    });
    await p.goto(server.url);
    const outcome = await p.waitForFunction(
      () => (window.pocketTowers ? "game" : document.getElementById("cover").classList.contains("failed") ? "message" : ""),
      { timeout: 60000, polling: 50 }
    );
    if ((await outcome.jsonValue()) === "message") {
      const text = await p.$eval("#problem", (e) => e.textContent);
      assert.match(text, /WebGL/);
    } else {
      assert.equal((await dump(p)).scene, "HelloWorld");
    }
  } finally {
    await context.close();
  }
});

// The first screen's files come before the game starts, the rest after its first frame: either
// missing is named.
for (const missing of ["first.data", "rest.data", "index.wasm"]) {
  test("a file that does not arrive (" + missing + ") is named, with a reload to try", async () => {
    const context = await browser.createBrowserContext();
    try {
      const p = await context.newPage();
      await p.setRequestInterception(true);
      p.on("request", (r) => (r.url().endsWith("/" + missing) ? r.respond({ status: 404, body: "" }) : r.continue()));
      await p.goto(server.url);
      await p.waitForFunction(() => document.getElementById("cover").classList.contains("failed"), { timeout: 30000 });
      const text = await p.$eval("#problem", (e) => e.textContent);
      assert.ok(text.includes(missing), text);
      assert.match(text, /reload/i);
    } finally {
      await context.close();
    }
  });
}
