// SPDX-License-Identifier: MIT
#include "application.h"

#include <memory>

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int /*show*/) {
  using quadsolve::shell::win32::TApplication;
  // Declared outside the guarded step so that the object outlives the lambda and is there for
  // run().
  std::unique_ptr<TApplication> application;
  if (!TApplication::start_guarded([&] {
        application = std::make_unique<TApplication>();
        application->create_form();
      })) {
    // If only create_form() failed, the application object already exists and is destroyed on this
    // return.
    return 1;
  }
  return application->run();
}
