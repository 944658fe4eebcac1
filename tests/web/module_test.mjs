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

// The solver's messages: the error report adds the period.
const kValue = "' is not a valid floating point value";
const kInteger = "' is not a valid integer value";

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

// Every fault, with its kind and message: the first step that fails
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
  [["1E400", "1", "1"], 4, "EOverflow", "Floating point overflow"],
  [["1E308", "0", "2147483647"], 4, "EOverflow", "Floating point overflow"],
  [["1E-320", "1", "0"], 4, "EOverflow", "Floating point overflow"],
  [["0", "1", "1"], 5, "EInvalidOp", "Invalid floating point operation"],
  [["0", "-2", "1"], 6, "EZeroDivide", "Floating point division by zero"],
];

test("faults: kind and message", async () => {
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
  const { exports } = new WebAssembly.Instance(module, {});
  exports._initialize?.();
  const memory = () => new Uint8Array(exports.memory.buffer);
  const encoder = new TextEncoder();
  const text = (pointer, length) => new TextDecoder().decode(memory().subarray(pointer, pointer + length));
  return {
    q: exports,
    put(which, s) {
      const b = encoder.encode(s);
      memory().set(b, exports.qs_input(which));
      return b.length;
    },
    result: () => text(exports.qs_result(), exports.qs_result_length()),
    message: () => text(exports.qs_message(), exports.qs_message_length()),
    messageBytes: () => memory().slice(exports.qs_message(), exports.qs_message() + exports.qs_message_length()),
    kind: () => text(exports.qs_kind(), exports.qs_kind_length()),
    separator: () => text(exports.qs_separator(), exports.qs_separator_length()),
    memory,
  };
}

test("interface: exports, no imports, fault numbers, buffers", async () => {
  const m = await rawModule();
  const module = new WebAssembly.Module(bytes);
  assert.deepEqual(WebAssembly.Module.exports(module).map((e) => e.name).sort(), [
    "_initialize", "memory", "qs_input", "qs_input_capacity", "qs_kind", "qs_kind_length",
    "qs_message", "qs_message_length", "qs_result", "qs_result_length", "qs_separator",
    "qs_separator_input", "qs_separator_length", "qs_set_separator", "qs_solve",
  ]);
  // solver.js gives it nothing to import: no WASI runtime.
  assert.deepEqual(WebAssembly.Module.imports(module), []);
  assert.equal(m.q.qs_input(3), 0);
  const buffers = [0, 1, 2].map((i) => m.q.qs_input(i));
  const cap = m.q.qs_input_capacity();
  for (let i = 0; i < 3; ++i) {
    assert.ok(buffers.every((other, j) => i === j || Math.abs(other - buffers[i]) >= cap));
  }
  for (const [[a, b, c], fault, kind, message] of kFaults) {
    assert.equal(m.q.qs_solve(m.put(0, a), m.put(1, b), m.put(2, c)), fault, `${a} ${b} ${c}`);
    assert.equal(m.kind(), kind);
    assert.equal(m.message(), message);
    assert.equal(m.q.qs_result_length(), 0, "no result after a fault");
  }
  assert.equal(m.separator(), ".");
});

test("interface: a result is the solver's text, its message and kind empty", async () => {
  const m = await rawModule();
  const rows = [
    // The worked example.
    [".", ["1", "-3", "2"], "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"],
    [",", ["-2,5E3", "1", "1"], "Дискриминант равен 1E04\rКорни уравнения\rX1=-0,02 X2=0,02"],
    ["\u066B", ["0\u066B5", "-3", "4"],
     "Дискриминант равен 1\u066B00\rКорни уравнения\rX1=4\u066B00 X2=2\u066B00"],
  ];
  for (const [sep, [a, b, c], text] of rows) {
    const s = new TextEncoder().encode(sep);
    m.memory().set(s, m.q.qs_separator_input());
    assert.equal(m.q.qs_set_separator(s.length), 1);
    assert.equal(m.q.qs_solve(m.put(0, a), m.put(1, b), m.put(2, c)), 0, `${a} ${b} ${c}`);
    assert.equal(m.result(), text, `${a} ${b} ${c}`);
    assert.equal(m.kind(), "");
    assert.equal(m.q.qs_message_length(), 0);
  }
});

test("interface: a message quotes the bytes as they came; the decoder shows U+FFFD", async () => {
  const m = await rawModule();
  // The bytes are quoted as they are; TextDecoder then makes each
  // ill-formed sequence one U+FFFD, as the program's own codec reads it;
  // well-formed characters of every length around them are kept.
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
    assert.deepEqual(Array.from(m.messageBytes().subarray(1, 1 + bytes.length)), bytes);
    assert.equal(m.message(), "'" + quoted + kValue, JSON.stringify(bytes));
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
    assert.equal(m.message(), "'" + "1".repeat(cap) + kValue);
  }
  m.memory().set(new TextEncoder().encode(",".padEnd(16, "\0")), m.q.qs_separator_input());
  assert.equal(m.q.qs_set_separator(0xFFFFFFFF), 0);
  assert.equal(m.q.qs_set_separator(1), 1);
});
