// SPDX-License-Identifier: MIT
// Runs a program and writes its peak resident set in KiB (getrusage's
// ru_maxrss of the child) to standard error, for bench/cli_start.py. The
// kernel counts the child's memory from before its exec too, so it is
// started from this small program with vfork, not from Python: what is
// counted is then at most this program's own (about 1 MiB) and the
// program's.
// usage: peak_rss PROGRAM [ARG...]
#define _GNU_SOURCE
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv) {
  if (argc < 2) {
    fputs("usage: peak_rss PROGRAM [ARG...]\n", stderr);
    return 2;
  }
  const pid_t pid = vfork();
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  if (pid < 0) {
    perror("peak_rss: vfork");
    return 1;
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) {
    perror("peak_rss: wait4");
    return 1;
  }
  fprintf(stderr, "%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
