// SPDX-License-Identifier: MIT
#include "application.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int /*show*/) {
  quadsolve::shell::win32::TApplication application;
  application.create_form();
  return application.run();
}
