// SPDX-License-Identifier: MIT
// The one guard that every handler of the page runs under.

// run_guarded (shell/handler_guard.h): runs a handler, waiting for it when
// it is asynchronous, and gives back what it threw as {kind, message}: an
// error's name (a Failure's kind) and its message, as raised, without the
// report's period; {kind: "Exception", message: "Unknown failure"} for a
// thrown value that is no error; null when the handler returns.
//   await runGuarded(() => { throw new Failure("EOverflow", "Floating point overflow"); })
//     -> {kind: "EOverflow", message: "Floating point overflow"}
//   await runGuarded(() => { throw new TypeError("No window"); })
//     -> {kind: "TypeError", message: "No window"}
//   await runGuarded(() => { throw 42; }) -> {kind: "Exception", message: "Unknown failure"}
//   await runGuarded(() => {})            -> null
export async function runGuarded(handler) {
  try {
    await handler();
    return null;
  } catch (thrown) {
    if (thrown instanceof Error) {
      return { kind: thrown.name, message: thrown.message };
    }
    return { kind: "Exception", message: "Unknown failure" };
  }
}
