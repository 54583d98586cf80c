// A static file server for the browser test, on the loopback address and a free port, with the
// types the page needs (WebAssembly must be served as application/wasm to stream). Like a web
// host it compresses what it sends (gzip -9) to a browser that accepts it.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".json": "application/json", ".svg": "image/svg+xml",
};

export function startServer(dir) {
  const gzipped = new Map();
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    let file = path.normalize(path.join(dir, decodeURIComponent(url.pathname)));
    if (!file.startsWith(path.normalize(dir))) { res.writeHead(403).end(); return; }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, "index.html");
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404).end(); return; }
      const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        const key = `${file}:${data.length}`;
        if (!gzipped.has(key)) gzipped.set(key, zlib.gzipSync(data, { level: 9 }));
        data = gzipped.get(key);
        headers["Content-Encoding"] = "gzip";
      }
      res.writeHead(200, headers);
      res.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      let closed = false;
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => {
          if (closed) return done();
          closed = true;
          server.closeAllConnections();
          server.close(() => done());
        }),
      });
    });
  });
}
