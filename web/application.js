// SPDX-License-Identifier: MIT
// The page's application: its start (the solver module, quadsolve.wasm
// through solver.js, with the decimal separator of the browser's
// languages; the service worker that keeps the site offline), the error
// report that every handler's failure goes to, the main form, and the end
// of the work. The program (app.js) creates its form and runs:
//   const Form1 = Application.createForm(TForm1, "TForm1");
//   Application.run();
import { ErrorReport } from "./error_report.js";
import { Failure } from "./failure.js";
import { TForm } from "./form.js";
import { decimalSeparator } from "./separator.js";
import { loadSolver } from "./solver.js";

// The module's download and its compiling began in index.html, as the
// page was read (a <link rel="preload"> is not taken up by fetch in every
// engine: WebKit would download the module twice). On a first visit the
// download goes to the service worker, which then need not download it
// again.
const firstVisit = "serviceWorker" in navigator && navigator.serviceWorker.controller === null;
const moduleResponse = window.quadsolveModule ?? fetch("quadsolve.wasm");
const solverReady = loadSolver(
  window.quadsolveCompiled ?? (firstVisit ? moduleResponse.then((r) => r.clone()) : moduleResponse),
);

let solver = null;

// The number format of the user's languages as the browser's settings list
// them (navigator.languages, which languagechange announces), not of the
// engine's own default locale, which need not follow those settings.
function followBrowserSeparator() {
  if (solver !== null) {
    solver.setSeparator(decimalSeparator(navigator.languages));
  }
}

// The solve of the form's handlers: the result text (its lines separated
// by a lone CR), or a Failure of the solver's kind with its message (the
// error report adds the period, as on every front-end).
// A solve before the module is ready waits for it.
export async function solve(a, b, c) {
  let ready;
  try {
    ready = await solverReady;
  } catch (error) {
    throw new Error(`The solver could not be loaded: ${error.message}`);
  }
  // The start's own handler on the same promise ran first: the separator
  // is set.
  const result = ready.solve(a, b, c);
  if (!result.ok) {
    throw new Failure(result.kind, result.message);
  }
  return result.text;
}

// In the installed app's own window the page may close itself; a browser
// tab may not be closed by its page, so there the work is shown finished,
// with a way to begin again.
function standalone() {
  return ["standalone", "minimal-ui", "fullscreen", "window-controls-overlay"].some(
    (mode) => window.matchMedia(`(display-mode: ${mode})`).matches,
  );
}

class TApplication {
  #report = new ErrorReport(document.getElementById("failure"));
  #mainForm = null;

  // The form of class FormClass over the stored form of that name in the
  // page; the first one is the main form, whose close ends the work.
  createForm(FormClass, name) {
    const form = TForm.create(FormClass, document.getElementById(name), {
      report: (message) => this.#report.show(message),
      closed: (closed) => {
        if (closed === this.#mainForm) {
          this.#terminate();
        }
      },
    });
    this.#mainForm ??= form;
    return form;
  }

  run() {
    this.#mainForm.focusFirst();
    window.addEventListener("languagechange", followBrowserSeparator);
    solverReady.then((ready) => {
      solver = ready;
      followBrowserSeparator();
      // The first solve is possible from here; the start-up benchmark reads it.
      performance.mark("quadsolve-ready");
      document.documentElement.dataset.ready = "true";
    }, () => {
      document.documentElement.dataset.ready = "failed";
    });
    document.getElementById("restart").addEventListener("click", () => this.#restart());
    if ("serviceWorker" in navigator) {
      startWorker().catch(() => {
        // Without a service worker the page still works, only not offline.
      });
    }
  }

  // The main form's close: the end of the work.
  #terminate() {
    if (standalone()) {
      window.close();
    }
    document.getElementById("fit").hidden = true;
    document.getElementById("finished").hidden = false;
    document.getElementById("restart").focus();
  }

  // The form back as a new start of the program has it.
  #restart() {
    const form = this.#mainForm;
    form.reset();
    document.getElementById("finished").hidden = true;
    document.getElementById("fit").hidden = false;
    form.fit();
    form.focusFirst();
  }
}

export const Application = new TApplication();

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
