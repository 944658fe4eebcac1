// SPDX-License-Identifier: MIT
#include "application.h"

int main(int argc, char **argv) {
  quadsolve::shell::TApplication application(argc, argv);
  application.create_form();
  return application.run();
}
