// SPDX-License-Identifier: MIT
// The yardstick for quadsolve-cli's start (bench/cli_start.py): the least
// the task needs, as a C program. Three arguments read with strtod, the
// discriminant and the roots in double, three lines written with printf;
// no locale, no exact arithmetic, no check of the input.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
  if (argc != 4) {
    return 2;
  }
  const double a = strtod(argv[1], NULL);
  const double b = strtod(argv[2], NULL);
  const double c = strtod(argv[3], NULL);
  const double d = b * b - 4 * a * c;
  printf("Дискриминант равен %.2f\n", d);
  if (d < 0) {
    printf("Корней нет\n\n");
    return 0;
  }
  const double r = sqrt(d);
  printf("Корни уравнения\nX1=%.2f X2=%.2f\n", (-b + r) / (2 * a), (-b - r) / (2 * a));
  return 0;
}
