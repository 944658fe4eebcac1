// SPDX-License-Identifier: MIT
// The solver for JavaScript: loads quadsolve.wasm and speaks to its C
// interface (web/module/quadsolve_module.cpp) in strings. A plain ES
// module with no dependencies, the same file in the browser and in Node 18
// and later.
//
//   const solver = await loadSolver("quadsolve.wasm");
//   solver.solve("1", "-3", "2")
//     -> {ok: true, text: "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"}
//   solver.solve("abc", "1", "1")
//     -> {ok: false, kind: "EConvertError",
//         message: "'abc' is not a valid floating point value"}
//   solver.setSeparator(",") -> true; solver.separator -> ","
//   solver.solve("0,5", "-3", "4").text
//     -> "Дискриминант равен 1,00\rКорни уравнения\rX1=4,00 X2=2,00"
//   solver.setSeparator("e") -> false; solver.separator -> "."
//
// The result's lines are separated by a lone CR, as the window's label
// has them. message is the fault's message, the offending text quoted
// exactly; the error report adds its period (failure.js, reportText).
//
// Texts go in and come back as UTF-8, decoded by the engine's own
// TextDecoder. A text longer than the module's buffer (inputCapacity bytes
// of UTF-8, room for the 32,767 characters an edit box holds) makes solve
// throw a RangeError: the page limits its boxes, so a user never meets it.
// A lone surrogate in a JS string has no UTF-8 form; TextEncoder writes
// U+FFFD for it, and that is the character a message then quotes.

async function instantiate(source, imports) {
  if (typeof source === "string" || source instanceof URL) {
    source = fetch(source);
  }
  source = await source;
  if (source instanceof WebAssembly.Module) {
    return WebAssembly.instantiate(source, imports);
  }
  if (typeof Response !== "undefined" && source instanceof Response) {
    if (!source.ok) {
      throw new Error(`quadsolve.wasm: ${source.status} ${source.statusText} from ${source.url}`);
    }
    if (typeof WebAssembly.instantiateStreaming === "function") {
      return (await WebAssembly.instantiateStreaming(source, imports)).instance;
    }
    source = await source.arrayBuffer(); // a runtime without the streaming compiler
  }
  if (source instanceof ArrayBuffer || ArrayBuffer.isView(source)) {
    return (await WebAssembly.instantiate(source, imports)).instance;
  }
  throw new TypeError("loadSolver: the module's source is a URL, a Response, an ArrayBuffer, " +
                      "a Uint8Array or a WebAssembly.Module");
}

// source: a URL (string or URL), a Response (served as application/wasm),
// an ArrayBuffer or a Uint8Array of the module, the module compiled
// (a WebAssembly.Module), or a promise of any of them.
// The module's C interface (web/module/quadsolve_module.cpp): pointers
// and lengths are byte offsets and counts in its memory.
/**
 * @typedef {object} ModuleExports
 * @property {WebAssembly.Memory} memory
 * @property {() => void} [_initialize]
 * @property {(which: number) => number} qs_input
 * @property {() => number} qs_input_capacity
 * @property {() => number} qs_separator_input
 * @property {(length: number) => number} qs_set_separator
 * @property {() => number} qs_separator
 * @property {() => number} qs_separator_length
 * @property {(aLength: number, bLength: number, cLength: number) => number} qs_solve
 * @property {() => number} qs_result
 * @property {() => number} qs_result_length
 * @property {() => number} qs_kind
 * @property {() => number} qs_kind_length
 * @property {() => number} qs_message
 * @property {() => number} qs_message_length
 */

// The module imports nothing: it needs no WASI runtime.
export async function loadSolver(source) {
  const instance = await instantiate(source, {});
  const q = /** @type {ModuleExports} */ (/** @type {unknown} */ (instance.exports));
  const memory = q.memory;
  if (typeof q._initialize === "function") {
    q._initialize();
  }
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const capacity = q.qs_input_capacity();
  const kSeparatorCapacity = 16;

  // The module allocates nothing, so its memory does not grow; should it
  // ever, the old buffer is detached (its views then have no bytes) and
  // new views are made. The input views are made once, not per call.
  let heap = null;
  let inputs = null;
  let separatorInput = null;
  const view = () => {
    if (heap === null || heap.byteLength === 0) {
      heap = new Uint8Array(memory.buffer);
      inputs = [0, 1, 2].map((i) => heap.subarray(q.qs_input(i), q.qs_input(i) + capacity));
      const s = q.qs_separator_input();
      separatorInput = heap.subarray(s, s + kSeparatorCapacity);
    }
    return heap;
  };
  const text = (pointer, length) => decoder.decode(view().subarray(pointer, pointer + length));
  // The length in bytes of s written into buffer, or -1 when it does not
  // fit.
  const write = (s, buffer) => {
    const { read, written } = encoder.encodeInto(s, buffer);
    return read === s.length ? written : -1;
  };

  const input = (s, which) => {
    view();
    const n = write(String(s), inputs[which]);
    if (n < 0) {
      throw new RangeError(`coefficient ${"abc"[which]} is over ${capacity} bytes of UTF-8`);
    }
    return n;
  };
  const separator = () => text(q.qs_separator(), q.qs_separator_length());

  return {
    inputCapacity: capacity,

    solve(a, b, c) {
      const fault = q.qs_solve(input(a, 0), input(b, 1), input(c, 2));
      if (fault === 0) {
        return { ok: true, text: text(q.qs_result(), q.qs_result_length()) };
      }
      return {
        ok: false,
        kind: text(q.qs_kind(), q.qs_kind_length()),
        message: text(q.qs_message(), q.qs_message_length()),
      };
    },

    // Whether s becomes the separator of later solves (one character that
    // cannot be confused with a number's other parts); when it does not,
    // the separator is ".".
    setSeparator(s) {
      view();
      // A text that does not even fit is more than one character: refused
      // as the empty text is.
      const n = write(String(s), separatorInput);
      return q.qs_set_separator(Math.max(n, 0)) === 1;
    },

    // The module's own: a lone surrogate shows as the U+FFFD it became.
    get separator() {
      return separator();
    },
  };
}
