// SPDX-License-Identifier: MIT
// For the JavaScript checker only (tsc --checkJs, scripts/check-format.sh):
// the names the build writes into the page.

interface Window {
  // The module's download and compilation, started by the page's inline
  // script before the other scripts come (index.html.in).
  quadsolveModule?: Promise<Response>;
  quadsolveCompiled?: Promise<WebAssembly.Module | Response>;
}

// In every engine the page supports (ES2020), not yet in the checker's
// library of declarations.
declare namespace Intl {
  function getCanonicalLocales(locales?: string | readonly string[]): string[];
}
