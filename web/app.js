// SPDX-License-Identifier: MIT
// The page's form: the same window as the desktop programs, on the same
// solver (quadsolve.wasm, through solver.js). The controls, their places
// and their faces come from the stored form (form.css and the fragment in
// index.html); this file gives them their behaviour:
//   - the focus starts in the first box; Tab and Shift+Tab cycle the
//     controls of the tab order, and a box entered by keyboard has its
//     text selected; Enter and Space click a focused button, Enter in a box
//     and Esc do nothing;
//   - «Решить уравнение» shows the result in the label, or a failure in a
//     modal report, after which the focus goes back where it was;
//   - the form's box fits its controls as the label grows and shrinks,
//     and scales down as a whole on a viewport narrower than it;
//   - the decimal separator is that of the browser's languages, where the
//     shared rules accept it, and is read again when they change.
import { decimalSeparator } from "./separator.js";
import { loadSolver } from "./solver.js";

// The module's download began in index.html, as the page was read (a
// <link rel="preload"> is not taken up by fetch in every engine: WebKit
// would download the module twice). On a first visit a copy of it goes to
// the service worker, which then need not download it again.
const firstVisit = "serviceWorker" in navigator && navigator.serviceWorker.controller === null;
const moduleResponse = window.quadsolveModule ?? fetch("quadsolve.wasm");
const solverReady = loadSolver(firstVisit ? moduleResponse.then((r) => r.clone()) : moduleResponse);

const form = document.querySelector("#fit > .form");
const [box1, box2, box3] = ["Edit1", "Edit2", "Edit3"].map((id) => document.getElementById(id));
const label = document.getElementById("Label1");
const solveButton = document.getElementById("Button1");
const quitButton = document.getElementById("Button2");
const finished = document.getElementById("finished");
const fitBox = document.getElementById("fit");
const failure = document.getElementById("failure");
const failureMessage = document.getElementById("failure-message");
const failureOk = document.getElementById("failure-ok");

const tabOrder = [...form.querySelectorAll("[data-tab-order]")].sort(
  (x, y) => Number(x.dataset.tabOrder) - Number(y.dataset.tabOrder),
);

function enter(control) {
  control.focus();
  if (control instanceof HTMLInputElement) {
    control.select();
  }
}

form.addEventListener("keydown", (event) => {
  if (event.key !== "Tab" || event.altKey || event.ctrlKey || event.metaKey) {
    return;
  }
  event.preventDefault();
  const here = tabOrder.indexOf(document.activeElement);
  const step = event.shiftKey ? -1 : 1;
  const next = here < 0 ? 0 : (here + step + tabOrder.length) % tabOrder.length;
  enter(tabOrder[next]);
});

// ---- The separator ---------------------------------------------------

let solver = null;

// The number format of the user's languages as the browser's settings list
// them (navigator.languages, which languagechange announces), not of the
// engine's own default locale, which need not follow those settings.
function followBrowserSeparator() {
  if (solver !== null) {
    solver.setSeparator(decimalSeparator(navigator.languages));
  }
}

window.addEventListener("languagechange", followBrowserSeparator);

// ---- Fitting and scaling ---------------------------------------------

// The client area runs from the form's origin to the right and bottom
// edges of its visible controls, never less than 1 x 1.
function fit() {
  let width = 1;
  let height = 1;
  for (const control of form.children) {
    if (control.offsetParent !== null) {
      width = Math.max(width, control.offsetLeft + control.offsetWidth);
      height = Math.max(height, control.offsetTop + control.offsetHeight);
    }
  }
  form.style.width = `${width}px`;
  form.style.height = `${height}px`;
  const room = document.documentElement.clientWidth - 2 * fitBox.offsetLeft;
  const scale = width > room && room > 0 ? room / width : 1;
  form.style.transform = scale === 1 ? "" : `scale(${scale})`;
  fitBox.style.width = `${width * scale}px`;
  fitBox.style.height = `${height * scale}px`;
}

new ResizeObserver(fit).observe(label);
window.addEventListener("resize", fit);
document.fonts.ready.then(fit);
fit();

// ---- Failures --------------------------------------------------------

const pending = [];
let returnFocus = null;

function report(message) {
  pending.push(message);
  if (!failure.open) {
    showNext();
  }
}

function showNext() {
  returnFocus = document.activeElement;
  failureMessage.textContent = pending.shift();
  failure.showModal();
  failureOk.focus();
}

failureOk.addEventListener("click", () => failure.close());
failure.addEventListener("close", () => {
  if (pending.length > 0) {
    showNext();
    return;
  }
  if (returnFocus instanceof HTMLElement && returnFocus.isConnected) {
    returnFocus.focus();
  }
  returnFocus = null;
});

// ---- The buttons -----------------------------------------------------

solveButton.addEventListener("click", async () => {
  let ready;
  try {
    ready = await solverReady;
  } catch (error) {
    report(`The solver could not be loaded: ${error.message}`);
    return;
  }
  // The start's own handler on the same promise ran first: the separator
  // is set.
  const result = ready.solve(box1.value, box2.value, box3.value);
  if (result.ok) {
    label.textContent = result.text.replaceAll("\r", "\n");
  } else {
    report(result.message);
  }
});

// In the installed app's own window the page may close itself; a browser
// tab may not be closed by its page, so there the work is shown finished,
// with a way to begin again.
function standalone() {
  return ["standalone", "minimal-ui", "fullscreen", "window-controls-overlay"].some(
    (mode) => window.matchMedia(`(display-mode: ${mode})`).matches,
  );
}

quitButton.addEventListener("click", () => {
  if (standalone()) {
    window.close();
  }
  fitBox.hidden = true;
  finished.hidden = false;
  document.getElementById("restart").focus();
});

document.getElementById("restart").addEventListener("click", () => {
  for (const box of [box1, box2, box3]) {
    box.value = "";
  }
  label.textContent = "";
  finished.hidden = true;
  fitBox.hidden = false;
  fit();
  enter(tabOrder[0]);
});

// ---- Start -----------------------------------------------------------

enter(tabOrder[0]);
solverReady.then((ready) => {
  solver = ready;
  followBrowserSeparator();
  // The first solve is possible from here; the start-up benchmark reads it.
  performance.mark("quadsolve-ready");
  document.documentElement.dataset.ready = "true";
}, () => {
  document.documentElement.dataset.ready = "failed";
});

// The worker's install takes the module from this cache when the copy is
// of its own build; it and its activation remove the cache.
const handedModule = "quadsolve-handed-module";

async function handModuleToWorker() {
  const response = await moduleResponse;
  if (response.ok) {
    await (await caches.open(handedModule)).put("quadsolve.wasm", response);
  }
}

async function startWorker() {
  if (firstVisit) {
    await handModuleToWorker().catch(() => {
      // The worker downloads the module itself.
    });
  }
  const registration = await navigator.serviceWorker.register("sw.js");
  // A worker already installed takes nothing: no copy is left behind.
  if (firstVisit && registration.installing === null && registration.waiting === null) {
    await caches.delete(handedModule);
  }
}

if ("serviceWorker" in navigator) {
  startWorker().catch(() => {
    // Without a service worker the page still works, only not offline.
  });
}
