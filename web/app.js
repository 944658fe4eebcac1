// SPDX-License-Identifier: MIT
// The program: the main form, TForm1, on the same solver and from the same
// stored form as the desktop windows. Its controls are fields named as in
// the stored form (Edit1, Label1, Button1, ...), given by the form runtime;
// its code is the two click handlers, which reach the controls through the
// program's one instance, Form1. What a handler throws, the runtime shows
// in the error report.
import { Application, solve } from "./application.js";
import { TForm } from "./form.js";

class TForm1 extends TForm {
  // «Решить уравнение»: the result in the label; a failure leaves the
  // label as it was.
  async Button1Click() {
    const text = await solve(Form1.Edit1.value, Form1.Edit2.value, Form1.Edit3.value);
    Form1.setText(Form1.Label1, text);
  }

  // «Завершить работу».
  Button2Click() {
    Form1.close();
  }
}

const Form1 = Application.createForm(TForm1, "TForm1");
Application.run();
