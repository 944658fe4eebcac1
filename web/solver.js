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
//         message: "'abc' is not a valid floating point value."}
//   solver.setSeparator(",") -> true; solver.separator -> ","
//   solver.solve("0,5", "-3", "4").text
//     -> "Дискриминант равен 1,00\rКорни уравнения\rX1=4,00 X2=2,00"
//   solver.setSeparator("e") -> false; solver.separator -> "."
//
// The result's lines are separated by a lone CR, as the window's label
// has them. message is the error report's text: the fault's message with
// the offending text quoted exactly and the closing period.
//
// Texts go in as UTF-8. A result comes back as one byte a piece: ASCII
// for itself, a code from 0x80 up for one of the few fixed texts a result
// holds (its words with the line breaks and spaces around them, and a
// separator that is not ASCII); those texts are decoded once, at load, and
// a solve only joins strings, which costs a fraction of a decoder's call
// (in Node and Chromium). An error report, which may quote any text, comes
// back as UTF-16LE, which the engine's TextDecoder turns into a string
// natively. A text longer than the module's
// buffer (inputCapacity bytes of UTF-8, room for the 32,767 characters an
// edit box holds) makes solve throw a RangeError: the page limits its
// boxes, so a user never meets it. A lone surrogate in a JS string has no
// UTF-8 form; TextEncoder writes U+FFFD for it, and that is the character
// a message then quotes.

const kWasi = "wasi_snapshot_preview1";
const kErrnoNosys = 52;

// A reactor built without assertions imports nothing; should a build
// import a few WASI functions (an assertion writes to stderr, then
// aborts), these stand in for them: no WASI runtime is needed.
function wasiStubs(memory) {
  return {
    fd_write(fd, iovs, iovsLength, writtenPointer) {
      // Discarded, but reported as written so that the writer does not
      // try again.
      const view = new DataView(memory().buffer);
      let total = 0;
      for (let i = 0; i < iovsLength; ++i) {
        total += view.getUint32(iovs + i * 8 + 4, true);
      }
      view.setUint32(writtenPointer, total, true);
      return 0;
    },
    fd_seek: () => kErrnoNosys,
    fd_close: () => kErrnoNosys,
    fd_fdstat_get: () => kErrnoNosys,
    environ_sizes_get: () => kErrnoNosys,
    environ_get: () => kErrnoNosys,
    proc_exit(code) {
      throw new Error(`quadsolve.wasm stopped (exit code ${code})`);
    },
  };
}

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
export async function loadSolver(source) {
  let memory = null;
  const instance = await instantiate(source, { [kWasi]: wasiStubs(() => memory) });
  const q = instance.exports;
  memory = q.memory;
  if (typeof q._initialize === "function") {
    q._initialize();
  }
  const encoder = new TextEncoder();
  // Its other texts are UTF-16LE, which the engine turns into strings
  // natively; one decoder serves every call.
  const decoder = new TextDecoder("utf-16le");
  const capacity = q.qs_input_capacity();
  const outputPointer = q.qs_output(); // a static buffer's: it never moves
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
  const text = (pointer, units) => decoder.decode(view().subarray(pointer, pointer + 2 * units));
  // The length in bytes of s written into buffer, or -1 when it does not
  // fit. Short ASCII texts, the usual coefficients, are copied by hand: a
  // call of encodeInto costs several times the copy (in Node and Chromium).
  const write = (s, buffer) => {
    if (s.length <= 64 && s.length <= buffer.length) {
      let i = 0;
      while (i < s.length && s.charCodeAt(i) < 0x80) {
        buffer[i] = s.charCodeAt(i);
        i += 1;
      }
      if (i === s.length) {
        return i;
      }
    }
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

  // The string of each byte of a result: ASCII, the module's pieces, and
  // last the separator in use, which setSeparator keeps up to date.
  const pieces = Array.from({ length: 0x80 }, (_, b) => String.fromCharCode(b));
  for (let code = 0x80; code < 0x80 + q.qs_result_pieces(); ++code) {
    pieces.push(text(q.qs_result_piece(code), q.qs_result_piece_length(code)));
  }
  const separatorCode = pieces.length;
  pieces.push(separator());
  const resultPointer = q.qs_result();
  const result = () => {
    const n = q.qs_result_length();
    if (n === 0) {
      return text(outputPointer, q.qs_output_length()); // a result the pieces do not cover
    }
    const bytes = view();
    let s = "";
    for (let i = resultPointer; i < resultPointer + n; ++i) {
      s += pieces[bytes[i]];
    }
    return s;
  };

  return {
    inputCapacity: capacity,

    solve(a, b, c) {
      const fault = q.qs_solve(input(a, 0), input(b, 1), input(c, 2));
      if (fault === 0) {
        return { ok: true, text: result() };
      }
      return {
        ok: false,
        kind: text(q.qs_kind(), q.qs_kind_length()),
        message: text(outputPointer, q.qs_output_length()),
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
      const accepted = q.qs_set_separator(Math.max(n, 0)) === 1;
      pieces[separatorCode] = separator();
      return accepted;
    },

    // The module's own: a lone surrogate shows as the U+FFFD it became.
    get separator() {
      return separator();
    },
  };
}
