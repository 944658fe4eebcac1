// SPDX-License-Identifier: MIT
// The page's form runtime: a TForm over a stored form that the build wrote
// into the page (form_description.py --web: one element per control, in
// the stored order, with its place, face and colour in form.css and the
// tab stops numbered by data-tab-order). It gives the program's form class
// a field for each control, named as the control, and connects each
// handler named for a control and its event (Button1Click), which it runs
// under the one guard: whatever a handler throws goes to the error report,
// and the page goes on. It also keeps what the desktop windows do for
// their forms:
//   - the focus starts at the first tab stop; Tab and Shift+Tab cycle the
//     tab stops, and a box entered by keyboard has its text selected
//     (Enter and Space click a focused button, Enter in a box and Esc do
//     nothing: the browser's own behaviour for these controls);
//   - the form's box fits its visible controls whenever one changes its
//     size, as the window's client area does; any other size (a resized
//     viewport) gives way to the fitted one, except that on a viewport
//     narrower than the form the whole form scales down to fit it.
//
//   class TForm1 extends TForm {
//     Button1Click() { this.setText(this.Label1, "X=1"); }
//   }
//   const Form1 = TForm.create(TForm1, document.getElementById("TForm1"),
//                              { report: (message) => ..., closed: (form) => ... });
//   Form1.Edit1 -> the <input id="Edit1">
import { runGuarded } from "./handler_guard.js";
import { fittedClientSize } from "./layout_rules.js";

// The events a handler can be named for, and the DOM's name for each.
const kEvents = { Click: "click" };

export class TForm {
  #element;
  #box;
  #tabOrder = [];
  #storedTexts = new Map();
  #host;

  // A form of class FormClass (TForm or a class derived from it) over
  // element, the stored form's root in the page, whose parent is the box
  // that the form is fitted and scaled in. host.report(message) shows
  // what a handler threw; host.closed(form) hears of the form's close.
  // Throws when a control's name is taken by a member of the form, or a
  // handler is named for a control that the form lacks.
  static create(FormClass, element, host) {
    const form = new FormClass();
    form.#host = host;
    form.#build(element);
    return form;
  }

  // Closes the form: always allowed, nothing asks.
  close() {
    this.#host.closed(this);
  }

  // The control's text, as the desktop control shows it: an edit box's
  // value, or a label's or a static text's lines, broken at each CR or LF
  // (the solver's result text breaks its lines with a lone CR).
  setText(control, text) {
    if (control instanceof HTMLInputElement) {
      control.value = text;
    } else {
      control.textContent = text.replace(/\r\n?/g, "\n");
    }
  }

  // Every control's text back to the stored one, as a new start has it.
  reset() {
    for (const [control, text] of this.#storedTexts) {
      this.setText(control, text);
    }
  }

  // The focus to the first tab stop, as at the start.
  focusFirst() {
    if (this.#tabOrder.length > 0) {
      enter(this.#tabOrder[0]);
    }
  }

  // The form's box to the size of its visible controls, scaled down where
  // the viewport is narrower than it.
  fit() {
    const visible = [...this.#element.children].filter((c) => c.offsetParent !== null);
    const { width, height } = fittedClientSize(visible.map((c) => ({
      left: c.offsetLeft, top: c.offsetTop, width: c.offsetWidth, height: c.offsetHeight,
    })));
    const style = this.#element.style;
    style.width = `${width}px`;
    style.height = `${height}px`;
    const room = document.documentElement.clientWidth - 2 * this.#box.offsetLeft;
    const scale = width > room && room > 0 ? room / width : 1;
    style.transform = scale === 1 ? "" : `scale(${scale})`;
    this.#box.style.width = `${width * scale}px`;
    this.#box.style.height = `${height * scale}px`;
  }

  #build(element) {
    this.#element = element;
    this.#box = element.parentElement;
    const controls = [...element.children];
    for (const control of controls) {
      if (control.id in this) {
        throw new Error(`${this.constructor.name}: the control ${control.id} has the name of a ` +
                        "member of the form");
      }
      this[control.id] = control;
      this.#storedTexts.set(control, control instanceof HTMLInputElement ? control.defaultValue
        : control.textContent);
    }
    this.#connectHandlers();
    this.#tabOrder = controls.filter((c) => c.dataset.tabOrder !== undefined)
      .sort((x, y) => Number(x.dataset.tabOrder) - Number(y.dataset.tabOrder));
    element.addEventListener("keydown", (event) => this.#keyDown(event));

    const observer = new ResizeObserver(() => this.fit());
    for (const control of controls) {
      observer.observe(control);
    }
    window.addEventListener("resize", () => this.fit());
    // The stored faces may come after the first layout.
    document.fonts.ready.then(() => this.fit());
    this.fit();
  }

  #connectHandlers() {
    const suffixes = Object.keys(kEvents).join("|");
    const handlerName = new RegExp(`^(.+)(${suffixes})$`);
    for (let proto = Object.getPrototypeOf(this); proto !== TForm.prototype;
      proto = Object.getPrototypeOf(proto)) {
      for (const name of Object.getOwnPropertyNames(proto)) {
        const match = handlerName.exec(name);
        const handler = Object.getOwnPropertyDescriptor(proto, name).value;
        if (match === null || typeof handler !== "function") {
          continue;
        }
        const control = this[match[1]];
        if (!(control instanceof Element)) {
          throw new Error(`${this.constructor.name}.${name}: the form has no control ${match[1]}`);
        }
        control.addEventListener(kEvents[match[2]], () => {
          runGuarded(() => this[name]()).then((caught) => {
            if (caught !== null) {
              this.#host.report(caught.message);
            }
          });
        });
      }
    }
  }

  // Tab and Shift+Tab cycle the tab stops; the browser's own order would
  // leave the form (and Shift+Tab from the first stop would not wrap).
  #keyDown(event) {
    if (event.key !== "Tab" || event.altKey || event.ctrlKey || event.metaKey
        || this.#tabOrder.length === 0) {
      return;
    }
    event.preventDefault();
    const here = this.#tabOrder.indexOf(document.activeElement);
    const step = event.shiftKey ? -1 : 1;
    const count = this.#tabOrder.length;
    enter(this.#tabOrder[here < 0 ? 0 : (here + step + count) % count]);
  }
}

// Entering a control by keyboard: an edit box has its whole text selected.
function enter(control) {
  control.focus();
  if (control instanceof HTMLInputElement) {
    control.select();
  }
}
