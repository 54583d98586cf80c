// The browser build in Debian's Chromium, driven as a child on a phone would: touch emulation
// on a 1080 x 2340 screen (360 x 780 CSS pixels at a ratio of 3). Home renders, Draw opens the
// gallery, a tile opens the painting screen, a drag paints, the fridge control downloads the
// painting, Back saves; after a reload the tile shows the painting; with the network cut the page
// still starts from its service worker. A second page plays the family edition
// (`?edition=family`): the grown-ups' gate stands before allowing personalised ads and before
// the fridge copy's download, and no picture is locked; a photo uploaded through the file input
// of its "+" tile becomes a page of its own. An edition the game does not have is refused. Screenshots and measurements go to build/web-test/. Run by tests/web/run.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { startServer } from "./static_server.mjs";
import { imageStats, changedFraction, checkPng, decodePng } from "./helpers.mjs";
import { deviceScaleFactor, until, centerOf, shown, tapUntil, appears, answerConsent, closeAd, firstFrame,
         frames, touchDrag, launch, fieldsOf, tap, openGate, tapAllButLast } from "./page.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.COLORBOOK_WEB_DIR || path.join(root, "build/web");
const outDir = path.join(root, "build/web-test");

async function shot(page, name) {
  const file = path.join(outDir, `${name}.png`);
  const png = await page.screenshot({ path: file });
  return png;
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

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
    assert.equal((await fieldsOf(page, "ParentGateCanvas", "ParentGate")).Enabled, false, "the built-in edition has no gate");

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
    assert.equal(await shown(page, "LockedIcon"), true, "the built-in edition locks pictures");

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
    // What a first visit downloads, as stored and as a server that compresses sends it.
    const sizes = {}, gzipped = {};
    for (const f of ["colorbook.wasm", "colorbook.js", "colorbook.data", "index.html", "sw.js"]) {
      const p = path.join(site, f);
      if (!fs.existsSync(p)) continue;
      sizes[f] = fs.statSync(p).size;
      gzipped[f] = zlib.gzipSync(fs.readFileSync(p), { level: 9 }).length;
    }
    const total = (o) => Object.values(o).reduce((a, b) => a + b, 0);
    measurements.bytes = { ...sizes, total: total(sizes) };
    measurements.gzippedBytes = { ...gzipped, total: total(gzipped) };
    fs.writeFileSync(path.join(outDir, "measurements.json"), JSON.stringify(measurements, null, 2) + "\n");
    console.log("measurements: " + JSON.stringify(measurements));
  }
});

test("at ?edition=family the family edition plays: the gate before a grown-up's choices, no locks", { timeout: 300000 }, async () => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no browser build in ${site}: run scripts/web-build`);
  fs.mkdirSync(outDir, { recursive: true });
  const server = await startServer(site);
  const userDataDir = fs.mkdtempSync(path.join(outDir, "profile-"));
  const { context, page, problems } = await launch(userDataDir);
  const consentStored = () => page.evaluate(() => Module.ccall("cb_has_setting", "number", ["string"], ["PersonalizeAds"]) === 1);
  try {
    const downloads = [];
    page.on("download", (d) => downloads.push(d));
    await page.goto(server.url + "?edition=family");
    await firstFrame(page);
    assert.equal((await fieldsOf(page, "ParentGateCanvas", "ParentGate")).Enabled, true, "the family edition's gate is on");
    await centerOf(page, "DrawButton");
    await page.waitForTimeout(1500);

    // General ads only: the question about ads is a notice with one OK, which declines at once,
    // and no control offers personalised ads.
    assert.ok(await appears(page, "ConsentOkButton", 5000), "a first start shows the notice about ads");
    assert.equal(await shown(page, "ConsentYesButton"), false, "a control offers personalised ads");
    await shot(page, "family-consent-notice");
    await tapUntil(page, "ConsentOkButton", consentStored, "the notice's answer stored");
    await page.waitForTimeout(1000);
    assert.equal(await shown(page, "ConsentOkButton"), false, "the notice stays after it was answered");
    let digits;

    // No picture of the family edition is locked.
    await tapUntil(page, "DrawButton", () => shown(page, "Image 0"), "the gallery");
    await page.waitForTimeout(2500);
    await shot(page, "family-gallery");
    assert.equal(await shown(page, "LockedIcon"), false, "a picture of the family edition is locked");
    await tapUntil(page, "Image 0", () => shown(page, "CustomSize"), "the painting screen");
    await closeAd(page, 4000);
    await page.waitForTimeout(1500);

    // The fridge copy waits for the gate: a wrong key abandons, the panel closes and nothing is downloaded.
    digits = await openGate(page, "FridgeButton");
    await shot(page, "fridge-gate");
    await tap(page, `GateKey ${(digits[0] % 9) + 1}`);
    await page.waitForTimeout(1500);
    assert.equal(await shown(page, "ParentGatePanel"), false, "a wrong key closes the gate");
    assert.equal(downloads.length, 0, "a download came without the gate passed");

    // The named digits pass it, and only the last of them brings the download.
    digits = await openGate(page, "FridgeButton");
    await tapAllButLast(page, digits);
    assert.equal(downloads.length, 0, "a download came before the last digit");
    const [download] = await Promise.all([page.waitForEvent("download", { timeout: 15000 }), tap(page, `GateKey ${digits[2]}`)]);
    await checkFridgeCopy(page, download, "cat", "fridge-copy-after-gate");
    assert.equal(await shown(page, "ParentGatePanel"), false, "the gate stays open after it was passed");
    assert.deepEqual(problems, [], "the page reported errors");

    // An edition the game does not have: a log line says so and the page says the game could
    // not start, instead of loading for ever or playing another edition.
    const refused = await context.newPage();
    const logged = [];
    refused.on("console", (m) => logged.push(m.text()));
    await refused.goto(server.url + "?edition=nosuch");
    await until(refused, () => document.getElementById("status")?.textContent === "The game could not start.", null,
                "the page to say the game could not start", 30000);
    assert.ok(logged.includes("the page asks for an edition the game does not have: nosuch"), `the log: ${logged.join(" | ")}`);
    assert.equal(await refused.evaluate(() => Module._cb_first_frame_end()), -1, "a frame was drawn");
  } finally {
    await context.close();
    await server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
});

// A small photo made here: a dark house on a light gradient, as an RGB PNG.
function housePng(width, height) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc32 = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, "ascii");
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, tail]);
  };
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const inHouse = x > width * 0.3 && x < width * 0.7 && y > height * 0.45 && y < height * 0.9;
      const roof = y > height * 0.2 && y <= height * 0.45 && Math.abs(x / width - 0.5) < (y / height - 0.2) * 0.9;
      const v = inHouse || roof ? 40 : 230 - Math.floor((y * 60) / height);
      rows.fill(v, y * (width * 3 + 1) + 1 + x * 3, y * (width * 3 + 1) + 4 + x * 3);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header),
                        chunk("IDAT", zlib.deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

// The family edition's "+" tile: past the gate, a photo uploaded through the page's file input
// becomes a page of its own, stored and given a tile before the "+" tile.
test("at ?edition=family a photo uploaded through the file input becomes a page with its tile", { timeout: 300000 }, async () => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no browser build in ${site}: run scripts/web-build`);
  fs.mkdirSync(outDir, { recursive: true });
  const server = await startServer(site);
  const userDataDir = fs.mkdtempSync(path.join(outDir, "profile-"));
  const { context, page } = await launch(userDataDir);
  const stored = (key) => page.evaluate((k) => Module.ccall("cb_has_setting", "number", ["string"], [k]) === 1, key);
  try {
    await page.goto(server.url + "?edition=family");
    await firstFrame(page);
    await centerOf(page, "DrawButton");
    await page.waitForTimeout(1500);
    await tapUntil(page, "ConsentOkButton", () => stored("PersonalizeAds"), "the notice's answer stored");
    await page.waitForTimeout(1000);
    await tapUntil(page, "DrawButton", () => shown(page, "Image 0"), "the gallery");
    await page.waitForTimeout(2500);
    // The "+" tile ends the gallery: scrolled up to it as a finger does.
    const cdp = await context.newCDPSession(page);
    const tileY = async () => {
      const text = await page.evaluate(() => Module.UTF8ToString(Module.ccall("cb_object_center", "number", ["string"], ["AddPictureTile"])));
      return text ? Number(text.split(" ")[1]) : Infinity;
    };
    for (let i = 0; i < 6; ++i) {
      if ((await tileY()) < 700) break;
      await touchDrag(cdp, page, { x: 180, y: 650 }, { x: 180, y: 150 }, 12);
      await page.waitForTimeout(800);
    }
    await page.waitForTimeout(1500);
    const digits = await openGate(page, "AddPictureTile");
    for (const d of digits) {
      await tap(page, `GateKey ${d}`);
      await page.waitForTimeout(300);
    }
    await page.waitForTimeout(500);
    assert.equal(await page.locator("#picture-input").getAttribute("accept"), "image/*");
    assert.equal(await page.locator("#picture-input").getAttribute("capture"), "environment");
    await page.setInputFiles("#picture-input", { name: "house.png", mimeType: "image/png", buffer: housePng(480, 360) });
    await until(page, () => Module.ccall("cb_has_setting", "number", ["string"], ["own_picture_0"]) === 1, null,
                "the page stored as own_picture_0", 30000);
    await until(page, () => Module.ccall("cb_object_center", "string", ["string"], ["OwnPicture 0"]) !== "", null,
                "the page's tile", 10000);
    // The page's tile stands where the "+" tile was, which moved on a place.
    await touchDrag(cdp, page, { x: 180, y: 650 }, { x: 180, y: 150 }, 12);
    await page.waitForTimeout(1500);
    await shot(page, "family-own-picture");
    assert.equal(await shown(page, "OwnPicturePanel"), false, "a message came for a good photo");
  } finally {
    await context.close();
    await server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
});

// A phone's first visit: Chrome's slow 4G profile (1.6 Mb/s down, 750 kb/s up, 562.5 ms round
// trip) and a CPU four times slower, French preferred. The loading screen shows the game's logo,
// its words in French and a bar that grows with the bytes; the home screen comes while the late
// package is still on its way, and looks the same once it has landed (nothing the home screen
// shows came late). The times and bytes go to build/web-test/slow-visit.json.
test("a first visit over a slow phone link shows its progress, then the home screen before the rest", { timeout: 300000 }, async () => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no browser build in ${site}: run scripts/web-build`);
  fs.mkdirSync(outDir, { recursive: true });
  const server = await startServer(site);
  const userDataDir = fs.mkdtempSync(path.join(outDir, "profile-"));
  const { context, page, problems } = await launch(userDataDir, { locale: "fr-FR" });
  try {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.goto(server.url, { waitUntil: "commit" });

    // The loading screen: the logo, the French words, a bar that grows.
    const progress = () => page.evaluate(() => {
      const bar = document.getElementById("progress");
      return bar ? parseFloat(bar.style.width) || 0 : -1;
    });
    await until(page, () => document.getElementById("progress")?.style.width > "", null, "the bar to start", 60000);
    const early = await progress();
    await shot(page, "slow-loading-early");
    assert.equal(await page.evaluate(() => document.getElementById("status").textContent), "Chargement…");
    assert.equal(await page.evaluate(() => document.documentElement.lang), "fr");
    assert.ok(await page.evaluate(() => !!document.querySelector("#loading svg")), "the loading screen has no logo");
    await until(page, (was) => { const b = document.getElementById("progress"); return !b || parseFloat(b.style.width) > was + 20; },
                early, "the bar to grow", 60000);
    await shot(page, "slow-loading-later");
    const later = await progress();
    assert.ok(later === -1 || later > early, `the bar did not grow (${early} then ${later})`);

    // The home screen, drawn while the rest of the art is still coming.
    const firstFrameMs = await firstFrame(page);
    assert.equal(await page.evaluate(() => document.getElementById("loading")), null, "the loading screen stays over the game");
    await page.waitForTimeout(300);
    const homeEarly = await shot(page, "slow-home-early");
    assert.equal(await page.evaluate(() => !!document.getElementById("shield")), true, "the late package had landed before the first frame");
    const landedMs = await until(page, () => Module.cbLateDone && !document.getElementById("shield") && performance.now(), null,
                                 "the late package to land", 120000);
    await page.waitForTimeout(500);
    const homeLate = await shot(page, "slow-home-landed");
    // The strip at the bottom was the only difference.
    const { width, height } = decodePng(homeLate);
    const above = { x: width / 2, y: height * 0.4, r: height * 0.4 };
    const changed = changedFraction(homeEarly, homeLate, above);
    assert.ok(changed < 0.01, `the home screen changed when the late package landed (${changed} of it)`);

    const resources = await page.evaluate(() => performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"))
      .map((e) => ({ name: e.name.replace(/^.*\//, "") || "index.html", bytes: e.encodedBodySize, end: Math.round(e.responseEnd) })));
    const sum = (list) => list.reduce((a, r) => a + r.bytes, 0);
    const visit = { firstFrameMs: Math.round(firstFrameMs), lateLandedMs: Math.round(landedMs),
                    firstFrameBytes: sum(resources.filter((r) => r.end <= firstFrameMs)), totalBytes: sum(resources), resources };
    fs.writeFileSync(path.join(outDir, "slow-visit.json"), JSON.stringify(visit, null, 2) + "\n");
    console.log("slow visit: " + JSON.stringify({ ...visit, resources: undefined }));
    assert.deepEqual(problems, [], "the page reported errors");
  } finally {
    await context.close();
    await server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
});

// The maskable icon: listed for launchers that cut icons to their own shape, and padded so that
// only the background lies outside the middle circle every mask keeps (80 % of the side).
test("the manifest's maskable icon keeps the logo inside the safe zone", () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
  const maskable = manifest.icons.filter((i) => (i.purpose || "").split(" ").includes("maskable"));
  assert.equal(maskable.length, 1, "no maskable icon in the manifest");
  const { width, height, rgba } = decodePng(fs.readFileSync(path.join(site, maskable[0].src)));
  assert.equal(`${width}x${height}`, maskable[0].sizes);
  const at = (x, y) => Array.from(rgba.subarray((y * width + x) * 4, (y * width + x) * 4 + 4));
  const background = at(0, 0);
  let outside = 0, logo = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const same = at(x, y).every((v, k) => Math.abs(v - background[k]) <= 2);
      const r = Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2);
      if (r > 0.4 * width && !same) ++outside;
      if (r <= 0.4 * width && !same) ++logo;
    }
  }
  assert.equal(background[3], 255, "the icon's background is not opaque");
  assert.equal(outside, 0, "the logo reaches outside the safe zone");
  assert.ok(logo > 0.1 * width * height, "the icon shows too little of the logo");
});

// A still page costs nothing: on the painting screen left alone the loop stops asking for
// animation frames, so no frame is drawn and the page's main thread is next to idle (the
// DevTools protocol's TaskDuration); a touch and a resize each bring frames back, and the
// loop goes still again after them.
test("an idle painting screen draws no frames and uses next to no CPU", { timeout: 300000 }, async () => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no browser build in ${site}: run scripts/web-build`);
  fs.mkdirSync(outDir, { recursive: true });
  const server = await startServer(site);
  const userDataDir = fs.mkdtempSync(path.join(outDir, "profile-"));
  const { context, page, problems } = await launch(userDataDir);
  const drawn = () => page.evaluate(() => Module._cb_frames());
  // Waits until no frame has been drawn for 500 ms (at most 15 s); whether that happened.
  const still = async () => {
    for (let last = await drawn(), since = Date.now(), end = Date.now() + 15000; Date.now() < end;) {
      await page.waitForTimeout(100);
      const now = await drawn();
      if (now !== last) [last, since] = [now, Date.now()];
      else if (Date.now() - since >= 500) return true;
    }
    return false;
  };
  try {
    await page.goto(server.url);
    await firstFrame(page);
    await centerOf(page, "DrawButton");
    await answerConsent(page, 5000);
    await tapUntil(page, "DrawButton", () => shown(page, "Image 0"), "the gallery");
    await tapUntil(page, "Image 0", () => shown(page, "CustomSize"), "the painting screen");
    await closeAd(page, 4000);
    const area = await centerOf(page, "CustomSize");
    // Measured either way, so that a page that keeps drawing shows what it costs.
    const settled = await still();

    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    const metrics = async () => Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
    const [frames0, m0] = [await drawn(), await metrics()];
    await page.waitForTimeout(2000);
    const [frames1, m1] = [await drawn(), await metrics()];
    const idle = { frames: frames1 - frames0, seconds: m1.Timestamp - m0.Timestamp,
                   busyShare: (m1.TaskDuration - m0.TaskDuration) / (m1.Timestamp - m0.Timestamp) };
    fs.writeFileSync(path.join(outDir, "idle-measurements.json"), JSON.stringify(idle, null, 2) + "\n");
    console.log("idle painting screen: " + JSON.stringify(idle));
    assert.ok(settled, "the painting screen never stops drawing");
    assert.ok(idle.frames <= 1, `the still page drew ${idle.frames} frames in ${idle.seconds.toFixed(1)} s`);
    assert.ok(idle.busyShare < 0.05, `the still page kept its main thread ${(100 * idle.busyShare).toFixed(1)} % busy`);

    // A touch wakes the loop; so does a change of the page's size, which the canvas follows.
    await page.touchscreen.tap(area.x, area.y);
    assert.ok(await still(), "the page never stops drawing after a touch");
    assert.ok((await drawn()) > frames1, "a touch drew no frame");
    const beforeResize = await drawn();
    await page.setViewportSize({ width: 360, height: 700 });
    assert.ok(await still(), "the page never stops drawing after a resize");
    assert.ok((await drawn()) > beforeResize, "a resize drew no frame");
    const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    assert.deepEqual(size, [360 * deviceScaleFactor, 700 * deviceScaleFactor], "the canvas did not follow the page");
    assert.deepEqual(problems, [], "the page reported errors");
  } finally {
    await context.close();
    await server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
});
