// SPDX-License-Identifier: MIT
// The page's solve against the native portable type: 100,000 solves of the
// everyday inputs of BM_SolveTypicalSoft (bench/solve_bench.cpp), cycled,
// through loadSolver(...).solve of web/solver.js (strings in and out, as
// the page calls it), best of 5 runs; beside it, in the same run,
// BM_SolveTypicalSoft itself, the solve on SoftExtended in the x86-64
// build. A benchmark, not a test: the ratio's goal is at most 3.
// usage: node bench/web_speed.mjs [QUADSOLVE_WASM [QUADSOLVE_BENCH]]
//   (defaults build/web/web/quadsolve.wasm, build/dev/bench/quadsolve_bench)
// prints, for example:
//   web:    412 ns per solve (quadsolve.wasm through web/solver.js, best of 5 x 100000)
//   native: 171 ns per solve (BM_SolveTypicalSoft)
//   ratio:  2.41 (goal: at most 3)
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

const solver = await loadSolver(await readFile(wasmPath));
let sink = 0;
function run() {
  const start = process.hrtime.bigint();
  for (let i = 0; i < kSolves; ++i) {
    const [a, b, c] = kTypical[i % kTypical.length];
    const r = solver.solve(a, b, c);
    sink += r.ok ? r.text.length : r.message.length;
  }
  return Number(process.hrtime.bigint() - start) / kSolves;
}
run(); // the compiler's tiers settle first
const web = Math.min(...Array.from({ length: kRuns }, run));

const json = JSON.parse(execFileSync(benchPath, [
  "--benchmark_filter=BM_SolveTypicalSoft$", "--benchmark_format=json",
], { encoding: "utf8" }));
const row = json.benchmarks.find((b) => b.name === "BM_SolveTypicalSoft");
const kNanoseconds = { ns: 1, us: 1e3, ms: 1e6, s: 1e9 };
const native = row.real_time * kNanoseconds[row.time_unit];

console.log(`web:    ${web.toFixed(0)} ns per solve (quadsolve.wasm through web/solver.js, ` +
            `best of ${kRuns} x ${kSolves})`);
console.log(`native: ${native.toFixed(0)} ns per solve (BM_SolveTypicalSoft)`);
console.log(`ratio:  ${(web / native).toFixed(2)} (goal: at most 3)`);
if (sink === 0) {
  console.log("no output"); // keeps the solves' results alive
}
