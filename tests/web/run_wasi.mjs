// SPDX-License-Identifier: MIT
// Runs a WASI command (quadsolve-cli.wasm) under Node as a native program
// would run: its arguments, the environment, this process's stdin, stdout
// and stderr (the real file descriptors, so pipes and a reader that goes
// away behave as they do natively), and its exit code as ours. ctest uses
// it as the web build's emulator; the scripts call it the same way:
//   node tests/web/run_wasi.mjs build/web/cli/quadsolve-cli.wasm 1 -3 2
// prints the three lines of the native program and exits 0. A trap (a
// crash inside the module) is reported on stderr with exit code 134, as a
// shell reports an abort.
//
// Node 20 has node:wasi without a flag; Node 18 before 18.17 only with
// --experimental-wasi-unstable-preview1, and then this script runs itself
// again with it.
//
// The global process, never `import process from "node:process"`: that
// import reads every property of process, stdin and stdout included, and
// Node then puts those pipes in non-blocking mode, where the program's
// large writes fail with EAGAIN.
import { spawnSync } from "node:child_process";
import { readFile } from "node:fs/promises";

const kFlag = "--experimental-wasi-unstable-preview1";
const [program, ...args] = process.argv.slice(2);
if (program === undefined) {
  process.stderr.write("usage: node run_wasi.mjs PROGRAM.wasm [ARGUMENT...]\n");
  process.exit(2);
}

// node:wasi announces itself as experimental on stderr, which is the
// program's: that one warning is kept out of it.
const emitWarning = process.emitWarning;
process.emitWarning = (warning, ...rest) => {
  const type = typeof rest[0] === "string" ? rest[0] : rest[0]?.type;
  if (type === "ExperimentalWarning" && String(warning).includes("WASI")) {
    return;
  }
  emitWarning.call(process, warning, ...rest);
};

let WASI;
try {
  ({ WASI } = await import("node:wasi"));
} catch (error) {
  if (process.execArgv.includes(kFlag)) {
    throw error;
  }
  const again = spawnSync(process.execPath, [...process.execArgv, kFlag, ...process.argv.slice(1)],
                          { stdio: "inherit" });
  process.exit(again.status ?? 134);
}

const wasi = new WASI({
  version: "preview1",
  args: [program, ...args],
  env: process.env,
  returnOnExit: true,
});
try {
  const module = await WebAssembly.compile(await readFile(program));
  const imports = typeof wasi.getImportObject === "function"
                      ? wasi.getImportObject()
                      : { wasi_snapshot_preview1: wasi.wasiImport };
  const instance = await WebAssembly.instantiate(module, imports);
  process.exitCode = wasi.start(instance);
} catch (error) {
  process.stderr.write(`run_wasi: ${program}: ${error.message}\n`);
  process.exitCode = 134;
}
