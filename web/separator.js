// SPDX-License-Identifier: MIT
// The decimal separator of the user's languages, for the page's solver.

// Whether tag is a language tag the engine's Intl accepts. Browsers do
// list others: WebKitGTK under LANG=C.UTF-8 gives navigator.languages
// ["C"], on which every Intl constructor throws a RangeError.
function isLanguageTag(tag) {
  try {
    Intl.getCanonicalLocales(tag);
    return true;
  } catch {
    return false;
  }
}

// The decimal separator of the first of languages (best first, as
// navigator.languages lists them) that the engine has number formats for;
// else that of the engine's default locale; else ".". Entries that are no
// language tags are passed over, so that no list can stop the page's
// start.
export function decimalSeparator(languages, NumberFormat = Intl.NumberFormat) {
  const tags = [...(languages ?? [])].filter(isLanguageTag);
  for (const locales of tags.length > 0 ? [tags, []] : [[]]) {
    try {
      const part = new NumberFormat(locales).formatToParts(1.5).find((p) => p.type === "decimal");
      if (part) {
        return part.value;
      }
    } catch {
      // An engine without these formats: the next choice.
    }
  }
  return ".";
}
