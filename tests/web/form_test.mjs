// SPDX-License-Identifier: MIT
// The page's form runtime (web/form.js) on a second, small form, in a
// stand-in for the few parts of the page's DOM that it uses: a field for
// each control, the handlers connected by name and run under the guard,
// the tab cycle in the stored tab order, the fitting to the visible
// controls and the scaling on a narrow viewport, a new start's texts, and
// the forms it refuses. The page itself, in three engines, is
// tests/web/e2e/page_test.py.
// usage: node tests/web/form_test.mjs (node --test runs it too)
import assert from "node:assert/strict";
import path from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";

class FakeElement {
  constructor(id, { tabOrder, text = "", bounds = [0, 0, 0, 0], hidden = false } = {}) {
    this.id = id;
    this.textContent = text;
    this.dataset = tabOrder === undefined ? {} : { tabOrder: String(tabOrder) };
    [this.offsetLeft, this.offsetTop, this.offsetWidth, this.offsetHeight] = bounds;
    this.hidden = hidden;
    this.children = [];
    this.style = {};
    this.listeners = {};
  }

  get offsetParent() {
    return this.hidden ? null : this.parentElement;
  }

  addEventListener(type, listener) {
    (this.listeners[type] ??= []).push(listener);
  }

  dispatch(type, event = {}) {
    for (const listener of this.listeners[type] ?? []) {
      listener(event);
    }
  }

  focus() {
    globalThis.document.activeElement = this;
  }
}

class FakeInput extends FakeElement {
  constructor(id, options = {}) {
    super(id, options);
    this.value = this.defaultValue = options.text ?? "";
    this.selected = false;
  }

  select() {
    this.selected = true;
  }
}

globalThis.Element = FakeElement;
globalThis.HTMLInputElement = FakeInput;
globalThis.ResizeObserver = class {
  observe() {}
};
globalThis.window = { addEventListener() {} };
globalThis.document = {
  activeElement: null,
  documentElement: { clientWidth: 1024 },
  fonts: { ready: Promise.resolve() },
};

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const { TForm } = await import(path.join(root, "web", "form.js"));
const { Failure } = await import(path.join(root, "web", "failure.js"));

// A form of two boxes and a button, the button first in the tab order, a
// label outside it and a hidden static text, in a box 16 px from the
// viewport's edge.
function storedForm(controls) {
  const box = new FakeElement("box");
  box.offsetLeft = 16;
  const element = new FakeElement("TForm2");
  element.parentElement = box;
  for (const control of controls ?? [
    new FakeInput("Edit1", { tabOrder: 1, text: "7", bounds: [0, 8, 73, 40] }),
    new FakeInput("Edit2", { tabOrder: 2, bounds: [120, 8, 73, 40] }),
    new FakeElement("Button1", { tabOrder: 0, text: "OK", bounds: [72, 72, 209, 33] }),
    new FakeElement("Label1", { bounds: [0, 112, 7, 32] }),
    new FakeElement("StaticText1", { text: "X", bounds: [600, 500, 23, 35], hidden: true }),
  ]) {
    control.parentElement = element;
    element.children.push(control);
  }
  return element;
}

function create(FormClass, element = storedForm()) {
  const reports = [];
  const closed = [];
  const form = TForm.create(FormClass, element, {
    report: (message) => reports.push(message),
    closed: (f) => closed.push(f),
  });
  return { form, element, reports, closed };
}

const settled = () => new Promise((resolve) => setImmediate(resolve));

test("a second form: its fields, its handlers, and what they throw reported", async () => {
  class TForm2 extends TForm {
    Button1Click() {
      this.setText(this.Label1, `${this.Edit1.value}\r${this.Edit2.value}\r\nend`);
    }

    async Edit1Click() {
      await null;
      throw new Failure("EConvertError", "'x' is not a valid integer value");
    }

    Edit2Click() {
      this.close();
      throw new RangeError("too long");
    }
  }
  const { form, element, reports, closed } = create(TForm2);
  assert.deepEqual(element.children.map((c) => form[c.id]), element.children);
  form.Edit2.value = "-3";
  form.Button1.dispatch("click");
  await settled();
  assert.equal(form.Label1.textContent, "7\n-3\nend");
  assert.deepEqual(reports, []);
  // The messages as thrown: the report adds its period.
  form.Edit1.dispatch("click");
  await settled();
  form.Edit2.dispatch("click");
  await settled();
  assert.deepEqual(reports, ["'x' is not a valid integer value", "too long"]);
  assert.deepEqual(closed, [form]);
  // A new start: the stored texts again.
  form.reset();
  assert.deepEqual([form.Edit1.value, form.Edit2.value, form.Label1.textContent], ["7", "", ""]);
});

test("Tab and Shift+Tab cycle the tab stops in their stored order", () => {
  const { form, element } = create(class TForm2 extends TForm {});
  form.focusFirst();
  assert.equal(document.activeElement, form.Button1);
  const press = (key, modifiers = {}) => {
    const event = { key, ...modifiers, prevented: false, preventDefault() { this.prevented = true; } };
    element.dispatch("keydown", event);
    return event.prevented;
  };
  const seen = [];
  for (let i = 0; i < 3; ++i) {
    assert.equal(press("Tab"), true);
    seen.push(document.activeElement.id);
  }
  assert.deepEqual(seen, ["Edit1", "Edit2", "Button1"]);
  assert.equal(press("Tab", { shiftKey: true }), true);
  assert.equal(document.activeElement, form.Edit2);
  assert.equal(form.Edit2.selected, true, "a box entered by keyboard has its text selected");
  // Other keys, and Tab with Alt, Ctrl or Meta, are the browser's.
  for (const [key, modifiers] of [["Enter", {}], ["Tab", { altKey: true }], ["Tab", { ctrlKey: true }],
                                  ["Tab", { metaKey: true }]]) {
    assert.equal(press(key, modifiers), false, `${key} ${JSON.stringify(modifiers)}`);
    assert.equal(document.activeElement, form.Edit2);
  }
});

test("fitting: the visible controls' extent, scaled down where the viewport is narrower", () => {
  const { form, element } = create(class TForm2 extends TForm {});
  // The hidden static text, far to the right and below, does not count.
  assert.deepEqual([element.style.width, element.style.height, element.style.transform],
                   ["281px", "144px", ""]);
  assert.deepEqual([element.parentElement.style.width, element.parentElement.style.height],
                   ["281px", "144px"]);
  // 200 px of room beside the box's two margins of 16.
  document.documentElement.clientWidth = 232;
  try {
    form.fit();
  } finally {
    document.documentElement.clientWidth = 1024;
  }
  const scale = 200 / 281;
  assert.deepEqual([element.style.width, element.style.transform], ["281px", `scale(${scale})`]);
  assert.deepEqual([element.parentElement.style.width, element.parentElement.style.height],
                   [`${281 * scale}px`, `${144 * scale}px`]);
});

test("a form class that does not match its stored form is refused", () => {
  const rows = [
    // [why, form class, controls, message]
    ["a handler named for a control the form lacks",
     class TForm2 extends TForm {
       Button9Click() {}
     }, undefined, /TForm2\.Button9Click: the form has no control Button9/],
    ["a control named as a member of the form", class TForm2 extends TForm {},
     [new FakeElement("close")], /TForm2: the control close has the name of a member/],
  ];
  for (const [why, FormClass, controls, message] of rows) {
    assert.throws(() => create(FormClass, storedForm(controls)), message, why);
  }
});
