// SPDX-License-Identifier: MIT
// The page's one guard (web/handler_guard.js): what it gives back for each
// kind of thing a handler throws, synchronously or from an asynchronous
// handler, and nothing for a handler that returns.
// usage: node tests/web/handler_guard_test.mjs (node --test runs it too)
import assert from "node:assert/strict";
import path from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const { runGuarded } = await import(path.join(root, "web", "handler_guard.js"));
const { Failure } = await import(path.join(root, "web", "failure.js"));

const kUnknown = { kind: "Exception", message: "Unknown failure" };
const rows = [
  // [why, handler, caught]
  ["a failure: its kind and message, without the report's period",
   () => { throw new Failure("EOverflow", "Floating point overflow"); },
   { kind: "EOverflow", message: "Floating point overflow" }],
  ["an asynchronous handler's failure, after it waited",
   async () => {
     await null;
     throw new Failure("EConvertError", "'x' is not a valid integer value");
   },
   { kind: "EConvertError", message: "'x' is not a valid integer value" }],
  ["any other error: its class's name", () => { throw new TypeError("No window"); },
   { kind: "TypeError", message: "No window" }],
  ["a rejected promise of an error", () => Promise.reject(new RangeError("too long")),
   { kind: "RangeError", message: "too long" }],
  ["a number thrown", () => { throw 42; }, kUnknown],
  ["undefined thrown", () => { throw undefined; }, kUnknown],
  ["a thing shaped like an error is none",
   () => { throw { name: "EOverflow", message: "Floating point overflow" }; }, kUnknown],
  ["a handler that returns", () => "ignored", null],
  ["an asynchronous handler that returns", async () => {}, null],
];

for (const [why, handler, caught] of rows) {
  test(why, async () => {
    assert.deepEqual(await runGuarded(handler), caught);
  });
}
