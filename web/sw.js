// The page's service worker: keeps this build's page and every file it loads, so that the game
// starts without a network, and serves them from there. Each build has its own version and its
// own copy; a new build's worker takes over at once and removes the copies of older ones.
"use strict";
const version = "@CHIMERA_VERSION@";
const files = @CHIMERA_FILES@;
const keep = "chimera-" + version;

self.addEventListener("install", (event) => {
  // The files usually come from the browser's own cache, the page having just loaded them.
  event.waitUntil(caches.open(keep).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("chimera-") && name !== keep)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  // The page's address carries the game's options (?args=...): every address of it is the one page.
  const page = request.mode === "navigate";
  event.respondWith(
    caches.open(keep)
      .then((cache) => cache.match(page ? "./" : request, { ignoreSearch: page, ignoreVary: true }))
      .then((kept) => kept || fetch(request)));
});
