// SPDX-License-Identifier: MIT
// The page's choice of decimal separator from the browser's languages
// (web/separator.js), with Node's own Intl and with engines that lack
// formats: lists with entries that are no language tags, empty lists,
// and engines whose Intl throws.
// usage: node tests/web/separator_test.mjs (node --test runs it too)
import assert from "node:assert/strict";
import path from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const { decimalSeparator } = await import(path.join(root, "web", "separator.js"));

const engineDefault = new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === "decimal").value;

// An engine whose NumberFormat throws for every list (fails), or only for
// non-empty lists (has only its default locale's format).
function failingFormat({ defaultWorks }) {
  return function NumberFormat(locales) {
    if (defaultWorks && locales.length === 0) {
      return new Intl.NumberFormat("de-DE");
    }
    throw new RangeError("no number formats");
  };
}
// An engine whose format has no decimal part at all.
function noDecimalFormat() {
  return { formatToParts: () => [{ type: "integer", value: "2" }] };
}

const rows = [
  // [languages, NumberFormat, expected, why]
  [["ru-RU"], undefined, ",", "a valid language"],
  [["en-US", "ru-RU"], undefined, ".", "the first valid language wins"],
  [["C"], undefined, engineDefault, "no valid tag: the engine's default"],
  [[], undefined, engineDefault, "an empty list: the engine's default"],
  [undefined, undefined, engineDefault, "no list at all: the engine's default"],
  [["C", "ru-RU"], undefined, ",", "an invalid tag before a valid one"],
  [["", "*", "C.UTF-8", "en_US", "de-DE"], undefined, ",", "several invalid tags, then a valid one"],
  [["zz", "ru"], undefined, ",", "a valid tag without formats, then one with"],
  [["ru-RU"], failingFormat({ defaultWorks: true }), ",", "the languages fail: the default"],
  [["C"], failingFormat({ defaultWorks: false }), ".", "the default fails too: \".\""],
  [[], failingFormat({ defaultWorks: false }), ".", "an empty list, and the default fails"],
  [["ru-RU"], noDecimalFormat, ".", "a format without a decimal part"],
];

for (const [languages, NumberFormat, expected, why] of rows) {
  test(`${why} (${JSON.stringify(languages)})`, () => {
    assert.equal(decimalSeparator(languages, NumberFormat), expected);
  });
}
