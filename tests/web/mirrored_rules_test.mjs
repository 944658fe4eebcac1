// SPDX-License-Identifier: MIT
// The page's mirrors of C++ rules, held to the rules themselves: the C++
// rules' answers on a table of inputs come from mirrored_rules.cpp (built
// for the page's target, run under Node), and the page's functions must
// give the same on the same inputs: fitted_client_size (web/layout_rules.js),
// report_text (web/failure.js), and measured_label_text, which the page
// keeps in its style sheet (an empty label shows one blank).
// usage: node tests/web/mirrored_rules_test.mjs [MIRRORED_RULES_WASM]
//        (default build/web/tests/web/quadsolve_mirrored_rules.wasm; node --test runs it too)
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, "..", "..");
const { fittedClientSize } = await import(path.join(root, "web", "layout_rules.js"));
const { reportText } = await import(path.join(root, "web", "failure.js"));
const program = process.argv[2] ??
  path.join(root, "build", "web", "tests", "web", "quadsolve_mirrored_rules.wasm");
const answers = JSON.parse(execFileSync(process.execPath,
                                        [path.join(here, "run_wasi.mjs"), program],
                                        { encoding: "utf8" }));

test("fitted_client_size: the page's fitting", () => {
  assert.ok(answers.fitted_client_size.length > 0);
  for (const { controls, size } of answers.fitted_client_size) {
    const bounds = controls.map(([left, top, width, height]) => ({ left, top, width, height }));
    const fitted = fittedClientSize(bounds);
    assert.deepEqual([fitted.width, fitted.height], size, JSON.stringify(controls));
  }
});

test("report_text: the page's error report", () => {
  assert.ok(answers.report_text.length > 0);
  for (const { message, shown } of answers.report_text) {
    assert.equal(reportText(message), shown, JSON.stringify(message));
  }
});

test("measured_label_text: the page's empty label", () => {
  const css = readFileSync(path.join(root, "web", "style.css"), "utf8");
  const rule = /\.label:empty::before\s*\{\s*content:\s*"([^"\\]*)";\s*\}/.exec(css);
  assert.ok(rule, "style.css has no content for an empty label");
  assert.ok(answers.measured_label_text.length > 0);
  for (const { text, measured } of answers.measured_label_text) {
    assert.equal(text === "" ? rule[1] : text, measured, JSON.stringify(text));
  }
});
