// SPDX-License-Identifier: MIT
// The page's solve against the native portable type: 100,000 solves of the
// everyday inputs of BM_SolveTypicalSoft (bench/solve_bench.cpp), cycled,
// through loadSolver(...).solve of web/solver.js (strings in and out, as
// the page calls it), best of 5 runs; beside it, in the same run,
// BM_SolveTypicalSoft itself, the solve on SoftExtended in the x86-64
// build. Where the page's time goes: the module alone, its qs_solve on
// texts already in its buffers (no strings in or out), and the binding,
// the rest. A benchmark, not a test: the ratio's goal is at most 2.
// usage: node bench/web_speed.mjs [QUADSOLVE_WASM [QUADSOLVE_BENCH]]
//   (defaults build/web/web/quadsolve.wasm, build/dev/bench/quadsolve_bench)
// Each result's text is read once (a character from its middle), as the
// page's label reads it: a string joined from pieces is only then made
// flat, and that cost belongs to the binding.
// prints, for example (pinned to one core of 8, a load of about 2):
//   web:    676 ns per solve (quadsolve.wasm through web/solver.js, best of 5 x 100000)
//     module alone 420 ns, the binding 256 ns
//   native: 195 ns per solve (BM_SolveTypicalSoft)
//   ratio:  3.47 (goal: at most 2)
import { execFileSync } from "node:child_process";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), "..");
const { loadSolver } = await import(path.join(root, "web", "solver.js"));
const wasmPath = process.argv[2] ?? path.join(root, "build", "web", "web", "quadsolve.wasm");
const benchPath = process.argv[3] ?? path.join(root, "build", "dev", "bench", "quadsolve_bench");

const kTypical = [
  ["1", "-3", "2"], ["2.5", "10", "-7"], ["-0.3", "4", "1"], ["1", "2", "1"], ["0.1", "2", "10"],
];
const kSolves = 100000;
const kRuns = 5;

const bytes = await readFile(wasmPath);
const solver = await loadSolver(bytes);
let sink = 0;
function run() {
  const start = process.hrtime.bigint();
  for (let i = 0; i < kSolves; ++i) {
    const [a, b, c] = kTypical[i % kTypical.length];
    const r = solver.solve(a, b, c);
    const text = r.ok ? r.text : r.message;
    sink += text.charCodeAt(text.length >> 1);
  }
  return Number(process.hrtime.bigint() - start) / kSolves;
}

// The module's own exports on a second instance, with the inputs' UTF-8
// made before the timed loop: in it, only their copy into the buffers.
const { instance } = await WebAssembly.instantiate(bytes, {});
const q = instance.exports;
q._initialize?.();
const heap = new Uint8Array(q.memory.buffer);
const buffers = [0, 1, 2].map((which) => q.qs_input(which));
const encoded = kTypical.map((row) => row.map((s) => new TextEncoder().encode(s)));
function runModule() {
  const start = process.hrtime.bigint();
  for (let i = 0; i < kSolves; ++i) {
    const row = encoded[i % encoded.length];
    row.forEach((text, which) => heap.set(text, buffers[which]));
    sink += q.qs_solve(row[0].length, row[1].length, row[2].length);
  }
  return Number(process.hrtime.bigint() - start) / kSolves;
}

// Taking turns, so that a busy machine weighs on both alike; the first
// round lets the compiler's tiers settle.
let web = Infinity;
let alone = Infinity;
for (let round = 0; round <= kRuns; ++round) {
  const [w, m] = [run(), runModule()];
  if (round > 0) {
    web = Math.min(web, w);
    alone = Math.min(alone, m);
  }
}

const json = JSON.parse(execFileSync(benchPath, [
  "--benchmark_filter=BM_SolveTypicalSoft$", "--benchmark_format=json",
], { encoding: "utf8" }));
const row = json.benchmarks.find((b) => b.name === "BM_SolveTypicalSoft");
const kNanoseconds = { ns: 1, us: 1e3, ms: 1e6, s: 1e9 };
const native = row.real_time * kNanoseconds[row.time_unit];

console.log(`web:    ${web.toFixed(0)} ns per solve (quadsolve.wasm through web/solver.js, ` +
            `best of ${kRuns} x ${kSolves})`);
console.log(`  module alone ${alone.toFixed(0)} ns, the binding ${(web - alone).toFixed(0)} ns`);
console.log(`native: ${native.toFixed(0)} ns per solve (BM_SolveTypicalSoft)`);
console.log(`ratio:  ${(web / native).toFixed(2)} (goal: at most 2)`);
if (sink === 0) {
  console.log("no output"); // keeps the solves' results alive
}
