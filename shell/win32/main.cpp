// SPDX-License-Identifier: MIT
#include "application.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int /*show*/) {
  quadsolve::shell::win32::TApplication application;
  if (!quadsolve::shell::win32::TApplication::start_guarded([&] { application.create_form(); })) {
    return 1;
  }
  return application.run();
}
