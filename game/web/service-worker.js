// Keeps the game's own files so that it opens and plays with no network.
// The build writes the list below: every file at an address naming its
// content (name?v=hash), so a new build's files are new addresses, fetched
// afresh, and the old ones go once the new worker takes over.
"use strict";
const VERSION = "@VERSION@";
const FILES = [/* @FILES@ */];
const CACHE = "korvanth-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("korvanth-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    // The page from the network while there is one (asking the server, not
    // the browser's cache), so a new build shows at the next visit; the kept
    // one without.
    event.respondWith(fetch(request.url, { cache: "no-cache" })
      .catch(() => caches.match("./").then((kept) => kept || Response.error())));
    return;
  }
  event.respondWith(caches.match(request).then((kept) => kept || fetch(request)));
});
