// Driving the browser build's page as a child or a grown-up on a phone would: Chromium with
// touch on a phone's screen, the game's objects found by name through its test hooks, taps
// and drags, and waiting for what the game shows.
import assert from "node:assert/strict";
import { chromium } from "playwright-core";
import { findChromium } from "./helpers.mjs";

// A 1080 x 2340 screen: 360 x 780 CSS pixels at a ratio of 3.
export const viewport = { width: 360, height: 780 };
export const deviceScaleFactor = 3;

// The program's functions may be called only once its runtime is up (Module.calledRun).
// Waits until fn (run in the page) returns a truthy value; returns it.
export async function until(page, fn, arg, what, timeout = 60000) {
  const handle = await page.waitForFunction(fn, arg, { timeout, polling: 50 }).catch((e) => {
    throw new Error(`timed out waiting for ${what}: ${e.message}`);
  });
  return handle.jsonValue();
}

// The centre of an active object in CSS pixels, once it is on screen.
export async function centerOf(page, name) {
  const text = await until(
    page,
    (n) => globalThis.Module && Module.calledRun && Module.UTF8ToString(Module.ccall("cb_object_center", "number", ["string"], [n])),
    name,
    `object ${name}`);
  const [x, y] = text.split(" ").map(Number);
  return { x, y };
}

// Whether an active object of that name is on screen now.
export async function shown(page, name) {
  return page.evaluate((n) => Module.calledRun && Module.UTF8ToString(Module.ccall("cb_object_center", "number", ["string"], [n])) !== "", name);
}

// Taps the object until check() holds: a tap during a change of screen (the fade overlay blocks
// input then) is ignored by the game, so it is simply made again.
export async function tapUntil(page, name, check, what) {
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
export async function appears(page, name, ms) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if (await shown(page, name)) return true;
    await page.waitForTimeout(100);
  }
  return false;
}

// Answers the ad consent panel a first start shows, and closes an interstitial ad's card, when
// either comes within ms: a parent's and a child's taps, as on a phone.
export async function answerConsent(page, ms) {
  if (await appears(page, "ConsentNoButton", ms))
    await tapUntil(page, "ConsentNoButton", async () => !(await shown(page, "ConsentNoButton")), "the consent answered");
}
export async function closeAd(page, ms) {
  if (await appears(page, "Close", ms))
    await tapUntil(page, "Close", async () => !(await shown(page, "Close")), "the ad closed");
}

export async function firstFrame(page) {
  return until(page, () => globalThis.Module && Module.calledRun && Module._cb_first_frame_end() >= 0 && Module._cb_first_frame_end(), null, "the first frame");
}

// Lets n frames of the page pass.
export async function frames(page, n) {
  await page.evaluate(
    (count) => new Promise((done) => {
      let left = count;
      const step = () => (--left <= 0 ? done() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }),
    n);
}

// A one-finger drag through CDP's touch events, one move a frame. Returns the frames the page
// ran meanwhile, from the press to two frames after the release: [start, work] in milliseconds.
export async function touchDrag(cdp, page, from, to, steps) {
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

// A phone-sized Chromium with a profile of its own; problems collects the page's errors.
export async function launch(userDataDir, options = {}) {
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
export async function dumpOf(page, name) {
  const text = await page.evaluate((n) => Module.UTF8ToString(Module.ccall("cb_object_dump", "number", ["string"], [n])), name);
  return text ? JSON.parse(text) : null;
}
export async function fieldsOf(page, name, type) {
  const found = (await dumpOf(page, name))?.components.find((c) => c.type === type);
  assert.ok(found, `no ${type} on ${name}`);
  return found.fields;
}

// Taps the object once; the game reads the tap in its next frames.
export async function tap(page, name) {
  const at = await centerOf(page, name);
  await page.touchscreen.tap(at.x, at.y);
}

// The digits a gate's prompt names in words ("Grown-ups: tap seven, two, five").
export function promptDigits(text) {
  const words = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"];
  return (text.toLowerCase().match(/[a-z]+/g) || []).map((w) => words.indexOf(w) + 1).filter((d) => d > 0);
}

// Taps what opens the grown-ups' gate until its panel shows; returns the three digits it names.
export async function openGate(page, name) {
  await tapUntil(page, name, () => shown(page, "ParentGatePanel"), `the gate from ${name}`);
  await page.waitForTimeout(500);
  const digits = promptDigits((await fieldsOf(page, "ParentGatePrompt", "Text")).text);
  assert.equal(digits.length, 3, "the gate names three digits");
  return digits;
}

// Taps the gate's digits but the last, as a grown-up does; the last is the caller's to tap.
export async function tapAllButLast(page, digits) {
  for (const d of digits.slice(0, -1)) {
    await tap(page, `GateKey ${d}`);
    await page.waitForTimeout(300);
  }
  await page.waitForTimeout(700);
}
