// SPDX-License-Identifier: MIT
// What a handler raises when it cannot go on, and the text the error
// report makes of a message.

// A failure of a named kind (the solver's EConvertError, EOverflow,
// EInvalidOp or EZeroDivide) with its message; the kind is the error's
// name, as a JavaScript error's class is.
//   new Failure("EOverflow", "Floating point overflow")
//     -> .name "EOverflow", .message "Floating point overflow"
export class Failure extends Error {
  constructor(kind, message) {
    super(message);
    this.name = kind;
  }
}

// report_text (solver/fault.h): the message with a period appended when
// its last byte of UTF-8 is above "." (a letter, a digit, ":", "?", any
// character beyond ASCII), not after ".", "!", ")" or a blank. The last
// UTF-16 unit decides alike: a character beyond ASCII ends in a byte and a
// unit that are both above ".".
//   reportText("Floating point overflow") -> "Floating point overflow."
//   reportText("Done.") -> "Done.",  reportText("Why?") -> "Why?.",  reportText("") -> ""
export function reportText(message) {
  const takesPeriod = message !== "" && message.charCodeAt(message.length - 1) > 0x2E;
  return takesPeriod ? `${message}.` : message;
}
