// SPDX-License-Identifier: MIT
// For the JavaScript checker only (tsc --checkJs, scripts/check-format.sh):
// sw.js runs as a service worker, whose scope's members and events the
// worker library declares on ServiceWorkerGlobalScope rather than on the
// self it types; and the names build_site.py writes above sw.js.

interface WorkerGlobalScope {
  readonly clients: Clients;
  skipWaiting(): Promise<void>;
}
interface WorkerGlobalScopeEventMap {
  install: ExtendableEvent;
  activate: ExtendableEvent;
  fetch: FetchEvent;
}

declare const CACHE: string;
declare const FILES: string[];
declare const MODULE: { name: string; sha256: string };
