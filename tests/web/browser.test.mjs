// The browser build in Debian's Chromium, driven as a child on a phone would: touch emulation
// on a 1080 x 2340 screen (360 x 780 CSS pixels at a ratio of 3). Home renders, Draw opens the
// gallery, a tile opens the painting screen, a drag paints, the fridge control downloads the
// painting, Back saves; after a reload the tile shows the painting; with the network cut the page
// still starts from its service worker. A second page, served with the grown-ups' gate switched
// on, downloads the fridge copy only once the gate's digits are tapped.
// Screenshots and measurements go to build/web-test/. Run by tests/web/run.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { startServer } from "./static_server.mjs";
import { imageStats, changedFraction, findChromium, checkPng, decodePng } from "./helpers.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.COLORBOOK_WEB_DIR || path.join(root, "build/web");
const outDir = path.join(root, "build/web-test");

const viewport = { width: 360, height: 780 };
const deviceScaleFactor = 3;

// The program's functions may be called only once its runtime is up (Module.calledRun).
// Waits until fn (run in the page) returns a truthy value; returns it.
async function until(page, fn, arg, what, timeout = 60000) {
  const handle = await page.waitForFunction(fn, arg, { timeout, polling: 50 }).catch((e) => {
    throw new Error(`timed out waiting for ${what}: ${e.message}`);
  });
  return handle.jsonValue();
}

// The centre of an active object in CSS pixels, once it is on screen.
async function centerOf(page, name) {
  const text = await until(
    page,
    (n) => globalThis.Module && Module.calledRun && Module.UTF8ToString(Module.ccall("cb_object_center", "number", ["string"], [n])),
    name,
    `object ${name}`);
  const [x, y] = text.split(" ").map(Number);
  return { x, y };
}

// Whether an active object of that name is on screen now.
async function shown(page, name) {
  return page.evaluate((n) => Module.calledRun && Module.UTF8ToString(Module.ccall("cb_object_center", "number", ["string"], [n])) !== "", name);
}

// Taps the object until check() holds: a tap during a change of screen (the fade overlay blocks
// input then) is ignored by the game, so it is simply made again.
async function tapUntil(page, name, check, what) {
  for (let attempt = 0; attempt < 6; ++attempt) {
    const at = await centerOf(page, name);
    await page.touchscreen.tap(at.x, at.y);
    const deadline = Date.now() + 5000;
    while (Date.now() < deadline) {
      if (await check()) return;
      await page.waitForTimeout(100);
    }
  }
  throw new Error(`tapping ${name} never led to ${what}`);
}

// Waits up to ms for the object to show; whether it did.
async function appears(page, name, ms) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if (await shown(page, name)) return true;
    await page.waitForTimeout(100);
  }
  return false;
}

// Answers the ad consent panel a first start shows, and closes an interstitial ad's card, when
// either comes within ms: a parent's and a child's taps, as on a phone.
async function answerConsent(page, ms) {
  if (await appears(page, "ConsentNoButton", ms))
    await tapUntil(page, "ConsentNoButton", async () => !(await shown(page, "ConsentNoButton")), "the consent answered");
}
async function closeAd(page, ms) {
  if (await appears(page, "Close", ms))
    await tapUntil(page, "Close", async () => !(await shown(page, "Close")), "the ad closed");
}

async function firstFrame(page) {
  return until(page, () => globalThis.Module && Module.calledRun && Module._cb_first_frame_end() >= 0 && Module._cb_first_frame_end(), null, "the first frame");
}

// Lets n frames of the page pass.
async function frames(page, n) {
  await page.evaluate(
    (count) => new Promise((done) => {
      let left = count;
      const step = () => (--left <= 0 ? done() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }),
    n);
}

async function shot(page, name) {
  const file = path.join(outDir, `${name}.png`);
  const png = await page.screenshot({ path: file });
  return png;
}

// A one-finger drag through CDP's touch events, one move a frame. Returns the frames the page
// ran meanwhile, from the press to two frames after the release: [start, work] in milliseconds.
async function touchDrag(cdp, page, from, to, steps) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await page.evaluate(() => { Module.cbFrameLog = []; });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  await frames(page, 2);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    const at = { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(at) });
    await frames(page, 1);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await frames(page, 2);
  return page.evaluate(() => { const log = Module.cbFrameLog; Module.cbFrameLog = null; return log; });
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// A phone-sized Chromium with a profile of its own; problems collects the page's errors.
async function launch(userDataDir, options = {}) {
  const args = ["--headless", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(), headless: true, args, locale: "en-US",
    viewport, deviceScaleFactor, isMobile: true, hasTouch: true, acceptDownloads: true, ...options,
  });
  const problems = [];
  const page = context.pages()[0] || (await context.newPage());
  page.on("console", (m) => { if (m.type() === "error") problems.push(`console: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  return { context, page, problems };
}

// The object as the scene dump writes it (name, components and their fields), or null.
async function dumpOf(page, name) {
  const text = await page.evaluate((n) => Module.UTF8ToString(Module.ccall("cb_object_dump", "number", ["string"], [n])), name);
  return text ? JSON.parse(text) : null;
}
async function fieldsOf(page, name, type) {
  const found = (await dumpOf(page, name))?.components.find((c) => c.type === type);
  assert.ok(found, `no ${type} on ${name}`);
  return found.fields;
}

// From a first start to the first picture's painting screen, as a child taps through.
async function openFirstPicture(page) {
  await centerOf(page, "DrawButton");
  await page.waitForTimeout(1500);
  await answerConsent(page, 5000);
  await page.waitForTimeout(500);
  await tapUntil(page, "DrawButton", () => shown(page, "Image 0"), "the gallery");
  await page.waitForTimeout(2500);
  await tapUntil(page, "Image 0", () => shown(page, "CustomSize"), "the painting screen");
  await closeAd(page, 4000);
  await page.waitForTimeout(1500);
}

// Taps the object once; the game reads the tap in its next frames.
async function tap(page, name) {
  const at = await centerOf(page, name);
  await page.touchscreen.tap(at.x, at.y);
}

// Checks a fridge copy's download: "<picture>-YYYYMMDD-HHMMSS.png" of the page's local time now,
// a whole PNG file of the canvas's size, kept as <label>.png. Returns the decoded picture.
async function checkFridgeCopy(page, download, picture, label) {
  const name = download.suggestedFilename();
  const match = new RegExp(`^${picture}-(\\d{4})(\\d{2})(\\d{2})-(\\d{2})(\\d{2})(\\d{2})\\.png$`).exec(name);
  assert.ok(match, `the download's name ${name}`);
  const [, ...parts] = match.map(Number);
  const stamp = new Date(parts[0], parts[1] - 1, parts[2], parts[3], parts[4], parts[5]).getTime();
  assert.ok(Math.abs(Date.now() - stamp) < 5 * 60000, `${name} is not named after the local time now`);
  const bytes = fs.readFileSync(await download.path());
  fs.writeFileSync(path.join(outDir, `${label}.png`), bytes);
  checkPng(bytes);
  const copy = decodePng(bytes);
  const canvas = await fieldsOf(page, "Painter", "Painter");
  assert.deepEqual([copy.width, copy.height], [canvas.texWidth, canvas.texHeight], "the copy's size is the canvas's");
  return copy;
}

// The shares of a picture's pixels that are clearly coloured (paint) and dark (outlines).
function paintAndInk({ width, height, rgba }) {
  let paint = 0, ink = 0;
  for (let i = 0; i < width * height * 4; i += 4) {
    const hi = Math.max(rgba[i], rgba[i + 1], rgba[i + 2]), lo = Math.min(rgba[i], rgba[i + 1], rgba[i + 2]);
    if (hi - lo > 60) ++paint;
    if (hi < 80) ++ink;
  }
  return { paint: paint / (width * height), ink: ink / (width * height) };
}

test("the browser build plays as on a phone, keeps its painting and starts offline", { timeout: 600000 }, async () => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no browser build in ${site}: run scripts/web-build`);
  fs.mkdirSync(outDir, { recursive: true });
  const server = await startServer(site);
  const userDataDir = fs.mkdtempSync(path.join(outDir, "profile-"));
  const { context, page, problems } = await launch(userDataDir);
  const measurements = {};
  try {
    await page.goto(server.url);
    measurements.firstFrameMs = await firstFrame(page);

    // Home: the start-up fade ends, the buttons are there; a first start asks about ads.
    await centerOf(page, "DrawButton");
    await page.waitForTimeout(1500);
    await shot(page, "consent");
    await answerConsent(page, 5000);
    await page.waitForTimeout(500);
    const home = imageStats(await shot(page, "home"));
    assert.ok(home.colours > 40 && home.nonBackground > 0.2, `the home screen looks blank: ${JSON.stringify(home)}`);

    await tapUntil(page, "DrawButton", () => shown(page, "Image 0"), "the gallery");
    await page.waitForTimeout(2500);
    const tile = await centerOf(page, "Image 0");
    const galleryBefore = await shot(page, "gallery");

    await tapUntil(page, "Image 0", () => shown(page, "CustomSize"), "the painting screen");
    await closeAd(page, 4000);
    const area = await centerOf(page, "CustomSize");
    await page.waitForTimeout(1500);
    const beforePaint = await shot(page, "picture");
    // The painting screen without a finger, for comparison with the painting frames.
    await page.evaluate(() => { Module.cbFrameLog = []; });
    await frames(page, 30);
    const idle = await page.evaluate(() => { const log = Module.cbFrameLog; Module.cbFrameLog = null; return log; });
    measurements.idleFrameMs = { medianWork: median(idle.map((f) => f[1])),
                                 medianInterval: median(idle.slice(1).map((f, i) => f[0] - idle[i][0])) };
    const cdp = await context.newCDPSession(page);
    // A drag made while the picture still fades in is ignored: it is made again, lower down.
    let painted, log, paintChange = 0;
    for (let attempt = 0; attempt < 4 && paintChange <= 0.002; ++attempt) {
      const y = area.y - 150 + attempt * 20;
      log = await touchDrag(cdp, page, { x: area.x - 100, y }, { x: area.x + 100, y: y + 20 }, 24);
      await page.waitForTimeout(300);
      painted = await shot(page, "painted");
      paintChange = changedFraction(beforePaint, painted);
    }
    assert.ok(paintChange > 0.002, `the drag painted nothing (${paintChange} of the pixels changed)`);

    // The fridge copy comes as a download of the painting with its outlines, at once (no gate).
    const [download] = await Promise.all([page.waitForEvent("download", { timeout: 15000 }), tap(page, "FridgeButton")]);
    const copy = paintAndInk(await checkFridgeCopy(page, download, "cat", "fridge-copy"));
    assert.ok(copy.paint > 0.002 && copy.ink > 0.005, `the fridge copy lacks paint or outlines: ${JSON.stringify(copy)}`);
    const work = log.map((f) => f[1]);
    const intervals = log.slice(1).map((f, i) => f[0] - log[i][0]);
    // The press frame reads the canvas back for undo: the longest frame of the drag.
    measurements.paintFrameMs = { medianWork: median(work), maxWork: Math.max(...work),
                                  medianInterval: median(intervals), maxInterval: Math.max(...intervals), frames: log.length };

    const stored = () => page.evaluate(() => Module.ccall("cb_has_setting", "number", ["string"], ["image_0"]) === 1);
    await tapUntil(page, "BackButton", stored, "the painting being saved");
    await closeAd(page, 4000);
    await until(page, () => Module.cbFiles && Module.cbFiles.saved > 0 && !Module.cbFiles.busy, null, "the painting to reach IndexedDB");

    // A reload opens the stored painting in the gallery tile.
    await page.reload();
    measurements.reloadFirstFrameMs = await firstFrame(page);
    assert.equal(await stored(), true, "the painting is gone from the settings after a reload");
    await centerOf(page, "DrawButton");
    await page.waitForTimeout(1500);
    assert.equal(await shown(page, "ConsentNoButton"), false, "the consent answer was not kept");
    await tapUntil(page, "DrawButton", () => shown(page, "Image 0"), "the gallery after the reload");
    await page.waitForTimeout(2500);
    const galleryAfter = await shot(page, "gallery-after-reload");
    const tileChange = changedFraction(galleryBefore, galleryAfter, { x: tile.x * deviceScaleFactor, y: tile.y * deviceScaleFactor, r: 60 * deviceScaleFactor });
    assert.ok(tileChange > 0.01, `the tile does not show the painting after a reload (${tileChange} changed)`);

    // Offline: the service worker answers every file.
    await until(page, () => navigator.serviceWorker.controller !== null, null, "the service worker to control the page");
    await server.close();
    await context.setOffline(true);
    await page.reload();
    measurements.offlineFirstFrameMs = await firstFrame(page);
    await centerOf(page, "DrawButton");
    await page.waitForTimeout(1000);
    const offline = imageStats(await shot(page, "offline-home"));
    assert.ok(offline.colours > 40, "the offline start shows nothing");
    assert.deepEqual(problems, [], "the page reported errors");
  } finally {
    await context.close();
    await server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
    const sizes = {};
    for (const f of ["colorbook.wasm", "colorbook.js", "colorbook.data", "index.html", "sw.js"]) {
      const p = path.join(site, f);
      if (fs.existsSync(p)) sizes[f] = fs.statSync(p).size;
    }
    measurements.bytes = sizes;
    fs.writeFileSync(path.join(outDir, "measurements.json"), JSON.stringify(measurements, null, 2) + "\n");
    console.log("measurements: " + JSON.stringify(measurements));
  }
});

// The digits a gate's prompt names in words ("Grown-ups: tap seven, two, five").
function promptDigits(text) {
  const words = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"];
  return (text.toLowerCase().match(/[a-z]+/g) || []).map((w) => words.indexOf(w) + 1).filter((d) => d > 0);
}

test("with the grown-ups' gate on, the fridge copy downloads only once the gate is passed", { timeout: 300000 }, async () => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no browser build in ${site}: run scripts/web-build`);
  fs.mkdirSync(outDir, { recursive: true });
  const server = await startServer(site);
  const userDataDir = fs.mkdtempSync(path.join(outDir, "profile-"));
  // No service worker: every file comes from the network, where the packaged game.json is
  // switched to an edition with the gate on (same length, so the package's offsets hold).
  const { context, page, problems } = await launch(userDataDir, { serviceWorkers: "block" });
  try {
    let switched = 0;
    await context.route("**/colorbook.data", async (route) => {
      const response = await route.fetch();
      const data = Buffer.from(await response.body());
      const off = Buffer.from('"ParentGate": false'), on = Buffer.from('"ParentGate": true ');
      for (let at = data.indexOf(off); at >= 0; at = data.indexOf(off, at + 1), ++switched) on.copy(data, at);
      await route.fulfill({ response, body: data });
    });
    const downloads = [];
    page.on("download", (d) => downloads.push(d));
    await page.goto(server.url);
    await firstFrame(page);
    assert.equal(switched, 1, "the packaged game.json's ParentGate entry");
    await openFirstPicture(page);
    assert.equal((await fieldsOf(page, "ParentGateCanvas", "ParentGate")).Enabled, true, "the gate is on");

    // A wrong key abandons: the panel closes and nothing is downloaded.
    await tapUntil(page, "FridgeButton", () => shown(page, "ParentGatePanel"), "the gate");
    await page.waitForTimeout(500);
    await shot(page, "fridge-gate");
    let digits = promptDigits((await fieldsOf(page, "ParentGatePrompt", "Text")).text);
    assert.equal(digits.length, 3, "the gate names three digits");
    await tap(page, `GateKey ${(digits[0] % 9) + 1}`);
    await page.waitForTimeout(1500);
    assert.equal(await shown(page, "ParentGatePanel"), false, "a wrong key closes the gate");
    assert.equal(downloads.length, 0, "a download came without the gate passed");

    // The named digits pass it, and only the last of them brings the download.
    await tapUntil(page, "FridgeButton", () => shown(page, "ParentGatePanel"), "the gate again");
    await page.waitForTimeout(500);
    digits = promptDigits((await fieldsOf(page, "ParentGatePrompt", "Text")).text);
    for (const d of digits.slice(0, -1)) {
      await tap(page, `GateKey ${d}`);
      await page.waitForTimeout(300);
    }
    await page.waitForTimeout(700);
    assert.equal(downloads.length, 0, "a download came before the last digit");
    const [download] = await Promise.all([page.waitForEvent("download", { timeout: 15000 }), tap(page, `GateKey ${digits[2]}`)]);
    await checkFridgeCopy(page, download, "cat", "fridge-copy-after-gate");
    assert.equal(await shown(page, "ParentGatePanel"), false, "the gate stays open after it was passed");
    assert.deepEqual(problems, [], "the page reported errors");
  } finally {
    await context.close();
    await server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
});
