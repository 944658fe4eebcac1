// SPDX-License-Identifier: MIT
#include "application.h"

// Creates the form under the start-up guard, then runs the event loop.
int main(int argc, char **argv) {
  quadsolve::shell::qt::TApplication application(argc, argv);
  if (!application.start_guarded([&] { application.create_form(); })) {
    return 1;
  }
  return application.run();
}
