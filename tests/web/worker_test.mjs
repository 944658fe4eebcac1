// SPDX-License-Identifier: MIT
// The service worker's install (web/sw.js) on a fake Cache Storage and
// network: it keeps the page's copy of the module when the copy's SHA-256
// is its build's, and downloads the module when the copy is of another
// build or missing; either way the page's copy is removed.
// usage: node tests/web/worker_test.mjs (node --test runs it too)
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { readFile } from "node:fs/promises";
import path from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const worker = await readFile(path.join(root, "web", "sw.js"), "utf8");

const thisBuild = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);
const otherBuild = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 0]);
const files = ["./", "app.js", "quadsolve.wasm"];
const kHanded = "quadsolve-handed-module";
const wasm = { "Content-Type": "application/wasm" };

// Cache Storage: {cacheName: Map(url -> Response)}.
function fakeCaches(stores) {
  const open = async (name) => {
    stores[name] ??= new Map();
    const store = stores[name];
    return {
      match: async (url) => store.get(url)?.clone(),
      put: async (url, response) => {
        store.set(url, new Response(await response.arrayBuffer(), { headers: response.headers }));
      },
      add: async (url) => store.set(url, await network(url)),
      addAll: async (urls) => Promise.all(urls.map(async (url) => store.set(url, await network(url)))),
    };
  };
  const downloads = [];
  const network = async (url) => {
    downloads.push(url);
    return new Response(url === "quadsolve.wasm" ? thisBuild : `text of ${url}`, { headers: wasm });
  };
  return {
    downloads,
    caches: {
      open,
      delete: async (name) => delete stores[name],
      keys: async () => Object.keys(stores),
    },
  };
}

async function install(handed) {
  const stores = {};
  const { caches, downloads } = fakeCaches(stores);
  if (handed !== null) {
    stores[kHanded] = new Map([["quadsolve.wasm", new Response(handed, { headers: wasm })]]);
  }
  const listeners = {};
  const self = {
    addEventListener: (type, listener) => {
      listeners[type] = listener;
    },
    skipWaiting: async () => {},
    location: { origin: "http://127.0.0.1" },
  };
  const constants = `const CACHE = "quadsolve-test"; const FILES = ${JSON.stringify(files)};
    const MODULE = ${JSON.stringify({
      name: "quadsolve.wasm",
      sha256: createHash("sha256").update(thisBuild).digest("hex"),
    })};\n`;
  vm.runInNewContext(constants + worker, { self, caches, crypto, Response, URL });
  let done;
  listeners.install({ waitUntil: (promise) => { done = promise; } });
  await done;
  const kept = stores["quadsolve-test"];
  return {
    downloads,
    handedLeft: kHanded in stores,
    files: [...kept.keys()].sort(),
    module: new Uint8Array(await kept.get("quadsolve.wasm").arrayBuffer()),
    moduleType: kept.get("quadsolve.wasm").headers.get("Content-Type"),
  };
}

const rows = [
  // [the page's copy, modules downloaded, why]
  [thisBuild, [], "the page's copy of this build is kept"],
  [otherBuild, ["quadsolve.wasm"], "a copy of another build is downloaded again"],
  [null, ["quadsolve.wasm"], "no copy: downloaded"],
];

for (const [handed, moduleDownloads, why] of rows) {
  test(why, async () => {
    const result = await install(handed);
    assert.deepEqual(result.downloads.filter((url) => url === "quadsolve.wasm"), moduleDownloads);
    assert.deepEqual(result.files, [...files].sort(), "every file is kept");
    assert.deepEqual(result.module, thisBuild, "the module kept is this build's");
    assert.equal(result.moduleType, "application/wasm");
    assert.equal(result.handedLeft, false, "the page's copy is removed");
  });
}
