// SPDX-License-Identifier: MIT
// quadsolve.wasm through web/solver.js, as the page calls it, and its C
// interface directly where the binding cannot reach (lengths past the
// buffers, the exports themselves). The expected texts are those of the
// native quadsolve-cli (x86-64, x87 unit) for the same inputs.
// usage: node tests/web/module_test.mjs [QUADSOLVE_WASM]
//        (default build/web/web/quadsolve.wasm; node --test runs it too)
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const { loadSolver } = await import(path.join(root, "web", "solver.js"));
const wasmPath = process.argv[2] ?? path.join(root, "build", "web", "web", "quadsolve.wasm");
const bytes = await readFile(wasmPath);

const kValue = "' is not a valid floating point value.";
const kInteger = "' is not a valid integer value.";

test("results: two roots, one root, none", async () => {
  const solver = await loadSolver(bytes);
  const rows = [
    [["1", "-3", "2"], "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"],
    [["1", "2", "1"], "Дискриминант равен 0.00\rКорень уравнения \rX=-1.00"],
    [["1", "0", "1"], "Дискриминант равен -4.00\rКорней нет"],
    // In extended precision D is -2^-52, below zero: no roots, though it
    // shows as 0.00 (a double evaluation would give one root).
    [["0.1", "2", "10"], "Дискриминант равен 0.00\rКорней нет"],
    [["2.5", "10", "-7"], "Дискриминант равен 170.00\rКорни уравнения\rX1=0.61 X2=-4.61"],
    [[" -0.3E0 ", "$4", "0x1"], "Дискриминант равен 17.20\rКорни уравнения\rX1=-0.25 X2=13.58"],
  ];
  for (const [[a, b, c], text] of rows) {
    assert.deepEqual(solver.solve(a, b, c), { ok: true, text }, `${a} ${b} ${c}`);
  }
});

// Every fault, with its kind and report text: the first step that fails
// decides, and a conversion message quotes the text exactly as it came.
const kFaults = [
  [["abc", "1", "1"], 1, "EConvertError", "'abc" + kValue],
  [["x", "y", "z"], 1, "EConvertError", "'x" + kValue],
  [["ж 1,5", "1", "1"], 1, "EConvertError", "'ж 1,5" + kValue],
  [["1 € 😀", "1", "1"], 1, "EConvertError", "'1 € 😀" + kValue],
  [["", "1", "1"], 1, "EConvertError", "'" + kValue],
  [["1", "12 ", "1"], 2, "EConvertError", "'12 " + kInteger],
  [["1", "\u0663", "z"], 2, "EConvertError", "'\u0663" + kInteger],
  [["1", "é", "1"], 2, "EConvertError", "'é" + kInteger],
  [["1", "2", "2147483648"], 3, "EConvertError", "'2147483648" + kInteger],
  [["1", "2", "$"], 3, "EConvertError", "'$" + kInteger],
  [["1E400", "1", "1"], 4, "EOverflow", "Floating point overflow."],
  [["1E308", "0", "2147483647"], 4, "EOverflow", "Floating point overflow."],
  [["1E-320", "1", "0"], 4, "EOverflow", "Floating point overflow."],
  [["0", "1", "1"], 5, "EInvalidOp", "Invalid floating point operation."],
  [["0", "-2", "1"], 6, "EZeroDivide", "Floating point division by zero."],
];

test("faults: kind and report text", async () => {
  const solver = await loadSolver(bytes);
  for (const [[a, b, c], , kind, message] of kFaults) {
    assert.deepEqual(solver.solve(a, b, c), { ok: false, kind, message }, `${a} ${b} ${c}`);
  }
  // A solve after a failure starts clean.
  assert.deepEqual(solver.solve("1", "2", "1").ok, true);
});

test("separators: accepted, refused, and what solves then read", async () => {
  const solver = await loadSolver(bytes);
  assert.equal(solver.separator, ".");
  assert.equal(solver.setSeparator(","), true);
  assert.equal(solver.separator, ",");
  assert.deepEqual(solver.solve("0,5", "-3", "4"), {
    ok: true,
    text: "Дискриминант равен 1,00\rКорни уравнения\rX1=4,00 X2=2,00",
  });
  assert.deepEqual(solver.solve("0.5", "-3", "4"),
                   { ok: false, kind: "EConvertError", message: "'0.5" + kValue });
  // Separators that are not ASCII, of two, three and four bytes, one of
  // them a letter that starts a word of the result: the result is the same
  // text whatever the form it travels in.
  for (const sep of ["\u066B", "Д", "\u2396", "\u{10100}"]) {
    assert.equal(solver.setSeparator(sep), true, sep);
    assert.equal(solver.separator, sep);
    assert.deepEqual(solver.solve(`0${sep}5`, "-3", "4"), {
      ok: true,
      text: `Дискриминант равен 1${sep}00\rКорни уравнения\rX1=4${sep}00 X2=2${sep}00`,
    }, sep);
    assert.equal(solver.solve(`3${sep}1E19`, "2", "1").text,
                 `Дискриминант равен -1${sep}24E20\rКорней нет`, sep);
  }
  solver.setSeparator(",");
  assert.equal(solver.solve("1", "0", "-25").text,
               "Дискриминант равен 100,00\rКорни уравнения\rX1=5,00 X2=-5,00");
  for (const refused of ["e", "E", "5", "\u0663", "..", "", " ", "-", ",".repeat(20), "\u0301", "\u200B"]) {
    solver.setSeparator(",");
    assert.equal(solver.setSeparator(refused), false, JSON.stringify(refused));
    assert.equal(solver.separator, ".");
    assert.equal(solver.solve("0.5", "-3", "4").ok, true, JSON.stringify(refused));
  }
});

test("capacity: texts at the limit are read whole, past it refused", async () => {
  const solver = await loadSolver(bytes);
  const cap = solver.inputCapacity;
  assert.equal(cap, 98304);
  // 98,303 zeros and a one: the whole buffer is a.
  assert.equal(solver.solve("0".repeat(cap - 1) + "1", "-3", "2").text,
               "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00");
  // The longest text an edit box holds, 32,767 three-byte characters, and
  // texts that fill the buffer (with two-byte characters, with four-byte
  // ones that come back as surrogate pairs): each quoted whole in its
  // message.
  for (const a of ["€".repeat(32767), "ж".repeat(cap / 2), "😀".repeat(cap / 4)]) {
    assert.deepEqual(solver.solve(a, "1", "1"),
                     { ok: false, kind: "EConvertError", message: "'" + a + kValue });
  }
  for (const [a, b, c] of [["0".repeat(cap) + "1", "1", "1"], ["1", "x" + "€".repeat(32768), "1"],
                           ["1", "1", "ж".repeat(cap / 2 + 1)]]) {
    assert.throws(() => solver.solve(a, b, c), RangeError);
  }
  assert.equal(solver.solve("1", "-3", "2").ok, true);
});

test("a lone surrogate is quoted as U+FFFD", async () => {
  const solver = await loadSolver(bytes);
  assert.deepEqual(solver.solve("1\uD800", "1", "1"),
                   { ok: false, kind: "EConvertError", message: "'1\uFFFD" + kValue });
});

test("loadSolver takes an ArrayBuffer, a compiled module and a Response too", async () => {
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  const fromBuffer = await loadSolver(buffer);
  assert.equal(fromBuffer.solve("1", "2", "1").ok, true);
  // The page's way: compiled as it was downloaded, handed over as a promise.
  const compiled = await loadSolver(WebAssembly.compile(bytes));
  assert.equal(compiled.solve("1", "2", "1").ok, true);
  if (typeof Response !== "undefined" && typeof WebAssembly.instantiateStreaming === "function") {
    const response = new Response(bytes, { headers: { "Content-Type": "application/wasm" } });
    assert.equal((await loadSolver(Promise.resolve(response))).solve("1", "2", "1").ok, true);
    await assert.rejects(loadSolver(new Response("no", { status: 404 })), /404/);
  }
  await assert.rejects(loadSolver(42), TypeError);
});

// The C interface itself, with no binding in between.
async function rawModule() {
  const module = new WebAssembly.Module(bytes);
  const stubs = {};
  for (const i of WebAssembly.Module.imports(module)) {
    stubs[i.module] ??= {};
    stubs[i.module][i.name] = () => 52;
  }
  const { exports } = new WebAssembly.Instance(module, stubs);
  exports._initialize?.();
  const memory = () => new Uint8Array(exports.memory.buffer);
  const encoder = new TextEncoder();
  // The texts are UTF-16LE.
  const decoder = new TextDecoder("utf-16le");
  const units = (pointer, length) => {
    assert.equal(pointer % 2, 0, "an even pointer");
    return decoder.decode(memory().subarray(pointer, pointer + 2 * length));
  };
  return {
    q: exports,
    put(which, s) {
      const b = encoder.encode(s);
      memory().set(b, exports.qs_input(which));
      return b.length;
    },
    units,
    output: () => units(exports.qs_output(), exports.qs_output_length()),
    kind: () => units(exports.qs_kind(), exports.qs_kind_length()),
    separator: () => units(exports.qs_separator(), exports.qs_separator_length()),
    memory,
  };
}

test("interface: exports, fault numbers, buffers", async () => {
  const m = await rawModule();
  const module = new WebAssembly.Module(bytes);
  assert.deepEqual(WebAssembly.Module.exports(module).map((e) => e.name).sort(), [
    "_initialize", "memory", "qs_input", "qs_input_capacity", "qs_kind", "qs_kind_length",
    "qs_output", "qs_output_length", "qs_result", "qs_result_length", "qs_result_piece",
    "qs_result_piece_length", "qs_result_pieces", "qs_separator", "qs_separator_input",
    "qs_separator_length", "qs_set_separator", "qs_solve",
  ]);
  for (const i of WebAssembly.Module.imports(module)) {
    assert.equal(i.module, "wasi_snapshot_preview1", i.name);
  }
  assert.equal(m.q.qs_input(3), 0);
  const buffers = [0, 1, 2].map((i) => m.q.qs_input(i));
  const cap = m.q.qs_input_capacity();
  for (let i = 0; i < 3; ++i) {
    assert.ok(buffers.every((other, j) => i === j || Math.abs(other - buffers[i]) >= cap));
  }
  for (const [[a, b, c], fault, kind, message] of kFaults) {
    assert.equal(m.q.qs_solve(m.put(0, a), m.put(1, b), m.put(2, c)), fault, `${a} ${b} ${c}`);
    assert.equal(m.kind(), kind);
    assert.equal(m.output(), message);
    assert.equal(m.q.qs_result_length(), 0, "no result after a fault");
  }
  assert.equal(m.separator(), ".");
});

// The pieces, and the bytes of a result, as the module's header comment
// gives them: "<" and ">" around a code, anything else its ASCII.
const kPieces = ["Дискриминант равен ", "\rКорни уравнения\rX1=", " X2=",
                 "\rКорень уравнения \rX=", "\rКорней нет"];
test("interface: a result travels as ASCII and codes for its fixed texts", async () => {
  const m = await rawModule();
  assert.equal(m.q.qs_result_pieces(), kPieces.length);
  const piece = (code) => m.units(m.q.qs_result_piece(code), m.q.qs_result_piece_length(code));
  assert.deepEqual(kPieces.map((_, i) => piece(0x80 + i)), kPieces);
  for (const code of [0, 0x41, 0x7F, 0x85, 0xFF, 0xFFFFFFFF]) {
    assert.equal(piece(code), "", `code ${code}`);
  }
  const coded = () => {
    const bytes = m.memory().subarray(m.q.qs_result(), m.q.qs_result() + m.q.qs_result_length());
    return Array.from(bytes, (b) => (b < 0x80 ? String.fromCharCode(b) : `<${b.toString(16)}>`))
      .join("");
  };
  const rows = [
    // The worked example: 15 bytes for 55 units.
    [".", ["1", "-3", "2"], "<80>1.00<81>2.00<82>1.00"],
    [".", ["1", "2", "1"], "<80>0.00<83>-1.00"],
    [".", ["1", "0", "1"], "<80>-4.00<84>"],
    [".", ["1E-10", "0", "-1"], "<80>0.00<81>1E05<82>-1E05"],
    [",", ["-2,5E3", "1", "1"], "<80>1E04<81>-0,02<82>0,02"],
    [",", ["3,1E19", "2", "1"], "<80>-1,24E20<84>"],
    ["\u066B", ["0\u066B5", "-3", "4"], "<80>1<85>00<81>4<85>00<82>2<85>00"],
    ["К", ["1", "2", "1"], "<80>0<85>00<83>-1<85>00"],
  ];
  for (const [sep, [a, b, c], form] of rows) {
    const s = new TextEncoder().encode(sep);
    m.memory().set(s, m.q.qs_separator_input());
    assert.equal(m.q.qs_set_separator(s.length), 1);
    assert.equal(m.q.qs_solve(m.put(0, a), m.put(1, b), m.put(2, c)), 0, `${a} ${b} ${c}`);
    assert.equal(coded(), form, `${a} ${b} ${c}`);
    assert.equal(m.kind(), "");
  }
});

test("interface: bytes that are no UTF-8 come back as U+FFFD", async () => {
  const m = await rawModule();
  // Each ill-formed sequence is one U+FFFD, as the program's codec reads
  // it; well-formed characters of every length around them are kept.
  const rows = [
    [[0xD0, 0xB6, 0xD0], "ж\uFFFD"], // a two-byte lead cut short at the end
    [[0xD0, 0x41], "\uFFFDA"], // a two-byte lead before no continuation
    [[0xC0, 0xAF], "\uFFFD\uFFFD"], // an overlong "/": two bad bytes
    [[0xE2, 0x82, 0x41], "\uFFFDA"], // a three-byte character cut short
    [[0xED, 0xA0, 0x80], "\uFFFD\uFFFD\uFFFD"], // an encoded surrogate
    [[0xF0, 0x9F, 0x98, 0x80, 0xFF], "\u{1F600}\uFFFD"],
    [[0xE2, 0x82, 0xAC, 0x80], "€\uFFFD"], // a stray continuation byte
  ];
  for (const [bytes, quoted] of rows) {
    m.memory().set(bytes, m.q.qs_input(0));
    assert.equal(m.q.qs_solve(bytes.length, 0, 0), 1, quoted);
    assert.equal(m.output(), "'" + quoted + kValue, JSON.stringify(bytes));
  }
});

test("interface: the separator in use", async () => {
  const m = await rawModule();
  const set = (s) => {
    const b = new TextEncoder().encode(s);
    m.memory().set(b, m.q.qs_separator_input());
    return m.q.qs_set_separator(b.length);
  };
  for (const [s, accepted, shown] of [[",", 1, ","], ["\u066B", 1, "\u066B"],
                                      ["\u{1D7CE}", 0, "."], ["\u{10100}", 1, "\u{10100}"],
                                      ["..", 0, "."]]) {
    assert.equal(set(s), accepted, JSON.stringify(s));
    assert.equal(m.separator(), shown, JSON.stringify(s));
  }
});

test("interface: lengths past a buffer are taken as its capacity", async () => {
  const m = await rawModule();
  const cap = m.q.qs_input_capacity();
  // a's buffer full of ones, and the bytes after it something else: a
  // length past the buffer reads the whole buffer and nothing beyond.
  m.memory().fill(0x31, m.q.qs_input(0), m.q.qs_input(0) + cap);
  for (const length of [cap + 1, 0x7FFFFFFF, 0xFFFFFFFF]) {
    assert.equal(m.q.qs_solve(length, m.put(1, "1"), m.put(2, "1")), 1);
    assert.equal(m.output(), "'" + "1".repeat(cap) + kValue);
  }
  m.memory().set(new TextEncoder().encode(",".padEnd(16, "\0")), m.q.qs_separator_input());
  assert.equal(m.q.qs_set_separator(0xFFFFFFFF), 0);
  assert.equal(m.q.qs_set_separator(1), 1);
});
