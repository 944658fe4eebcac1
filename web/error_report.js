// SPDX-License-Identifier: MIT
// The error report: a modal box over the whole page with the program's
// title as its caption (the dialog's own, written by the build), the stop
// icon, the message by the report's period rule and one OK button, which
// holds the focus. Failures that come while a report is up are shown one
// after the other; after the last, the focus goes back where it was.
import { reportText } from "./failure.js";

export class ErrorReport {
  #dialog;
  #message;
  #ok;
  #pending = [];
  #returnFocus = null;

  // dialog: the <dialog> with a #failure-message for the text and a
  // #failure-ok button.
  constructor(dialog) {
    this.#dialog = dialog;
    this.#message = dialog.querySelector("#failure-message");
    this.#ok = dialog.querySelector("#failure-ok");
    this.#ok.addEventListener("click", () => dialog.close());
    dialog.addEventListener("close", () => this.#closed());
  }

  show(message) {
    this.#pending.push(reportText(message));
    if (!this.#dialog.open) {
      this.#showNext();
    }
  }

  #showNext() {
    this.#returnFocus = document.activeElement;
    this.#message.textContent = this.#pending.shift();
    this.#dialog.showModal();
    this.#ok.focus();
  }

  #closed() {
    if (this.#pending.length > 0) {
      this.#showNext();
      return;
    }
    if (this.#returnFocus instanceof HTMLElement && this.#returnFocus.isConnected) {
      this.#returnFocus.focus();
    }
    this.#returnFocus = null;
  }
}
