// SPDX-License-Identifier: MIT
// Keeps the site's own files for offline use: all of them are cached on
// the first visit, and every later request for one is answered from the
// cache. CACHE (named after the files' contents, so that a new build
// replaces the old cache), FILES and MODULE (the module's name and the
// SHA-256 of its bytes) are written above this by the build.
/* global CACHE, FILES, MODULE */

// Where the page leaves its copy of the module on a first visit.
const HANDED = "quadsolve-handed-module";

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

// The page's copy of the module, if it left one of this build's (the page
// may come from an older build than this worker).
async function handedModule() {
  const handed = await caches.open(HANDED).then((cache) => cache.match(MODULE.name));
  const bytes = handed === undefined ? null : await handed.arrayBuffer();
  await caches.delete(HANDED);
  if (bytes === null) {
    return null;
  }
  const digest = hex(await crypto.subtle.digest("SHA-256", bytes));
  return digest === MODULE.sha256 ? new Response(bytes, { headers: handed.headers }) : null;
}

async function install() {
  const cache = await caches.open(CACHE);
  await cache.addAll(FILES.filter((name) => name !== MODULE.name));
  const module = await handedModule().catch(() => null);
  await (module !== null ? cache.put(MODULE.name, module) : cache.add(MODULE.name));
  await self.skipWaiting();
}

self.addEventListener("install", (event) => {
  event.waitUntil(install());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(
        keys.filter((key) => key.startsWith("quadsolve-") && key !== CACHE)
          .map((key) => caches.delete(key)),
      ))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((cached) => cached ?? fetch(event.request)),
  );
});
