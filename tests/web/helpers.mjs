// Small helpers of the browser test: finding Chromium, and reading the page's screenshots
// (PNG, 8 bits per channel, as Chromium writes them) to tell blank from drawn and what changed.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

// The browser to drive: CHROMIUM if set, else the first chromium on PATH. Never downloaded.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on PATH (apt-get install chromium, or set CHROMIUM)");
}

// Throws unless buffer is a whole PNG file: the signature, every chunk's CRC, IHDR first and
// IEND last. Returns the chunks' types in order.
export function checkPng(buffer) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (buffer.length < 8 || !buffer.subarray(0, 8).equals(signature)) throw new Error("no PNG signature");
  const types = [];
  for (let at = 8; at < buffer.length;) {
    if (at + 12 > buffer.length) throw new Error(`PNG: a cut chunk at byte ${at}`);
    const length = buffer.readUInt32BE(at);
    if (at + 12 + length > buffer.length) throw new Error(`PNG: a cut chunk at byte ${at}`);
    const type = buffer.toString("ascii", at + 4, at + 8);
    if (zlib.crc32(buffer.subarray(at + 4, at + 8 + length)) !== buffer.readUInt32BE(at + 8 + length))
      throw new Error(`PNG: the ${type} chunk's CRC is wrong`);
    types.push(type);
    at += 12 + length;
  }
  if (types[0] !== "IHDR" || types[types.length - 1] !== "IEND") throw new Error(`PNG chunks ${types.join(" ")}`);
  return types;
}

// { width, height, rgba } of a non-interlaced 8-bit RGB or RGBA PNG.
export function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, colourType = 0;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("ascii", at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error("only 8-bit, non-interlaced PNG");
      colourType = data[9];
    } else if (type === "IDAT") idat.push(data);
    at += 12 + length;
  }
  const channels = colourType === 6 ? 4 : colourType === 2 ? 3 : 0;
  if (!channels) throw new Error(`PNG colour type ${colourType} is not read here`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = rows[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// How many colours (at 5 bits a channel) a screenshot shows, and the share of its pixels that
// differ from its most common colour: a blank page has a handful and none.
export function imageStats(png) {
  const { width, height, rgba } = decodePng(png);
  const counts = new Map();
  for (let i = 0; i < width * height; ++i) {
    const key = ((rgba[i * 4] >> 3) << 10) | ((rgba[i * 4 + 1] >> 3) << 5) | (rgba[i * 4 + 2] >> 3);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const most = Math.max(...counts.values());
  return { width, height, colours: counts.size, nonBackground: 1 - most / (width * height) };
}

// The share of pixels that differ clearly between two screenshots of one size, over the whole
// image or a square region { x, y, r } (device pixels, top-left origin).
export function changedFraction(pngA, pngB, region) {
  const a = decodePng(pngA), b = decodePng(pngB);
  if (a.width !== b.width || a.height !== b.height) throw new Error("screenshots of different sizes");
  const x0 = region ? Math.max(0, Math.round(region.x - region.r)) : 0;
  const y0 = region ? Math.max(0, Math.round(region.y - region.r)) : 0;
  const x1 = region ? Math.min(a.width, Math.round(region.x + region.r)) : a.width;
  const y1 = region ? Math.min(a.height, Math.round(region.y + region.r)) : a.height;
  let changed = 0, all = 0;
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = (y * a.width + x) * 4;
      const d = Math.abs(a.rgba[i] - b.rgba[i]) + Math.abs(a.rgba[i + 1] - b.rgba[i + 1]) + Math.abs(a.rgba[i + 2] - b.rgba[i + 2]);
      if (d > 48) ++changed;
      ++all;
    }
  }
  return all ? changed / all : 0;
}
