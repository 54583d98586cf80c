// The page's service worker: keeps every file of the game at install and answers from that
// copy first, so the game starts offline. The page registers it once its late package has
// arrived, so a first visit downloads nothing twice before it is playable. The build writes the version below from the files'
// checksum, so a new build replaces the old copy instead of mixing with it.
const VERSION = "colorbook-@VERSION@";
const FILES = ["./", "index.html", "colorbook.js", "colorbook.wasm", "start.data", "late.data",
               "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(VERSION).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== VERSION).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(VERSION).then((cache) =>
      cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
