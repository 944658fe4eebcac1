# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# How this machine starts 32-bit x86 programs (32-bit Wine's loader among
# them), decided once per run and said in one line; sourced by
# windows.sh and windows-packages.sh.
#   i386_choose      sets I386_WAY to one of
#                      direct  the kernel runs 32-bit code: programs start as usual;
#                      qemu    the kernel refuses it: qemu-i386 runs them, handed
#                              every 32-bit program by a binfmt_misc handler of a
#                              private user and mount namespace;
#                      none    neither works here (I386_WHY says why);
#                    and exports it, so that a script it calls reuses the choice;
#                    QUADSOLVE_I386=qemu asks for qemu even where the kernel
#                    runs 32-bit code, to try the emulated way on any machine.
#   i386_run CMD...  runs CMD where the 32-bit programs it starts can run.
# Nothing is registered for the machine: the handler lives and dies with the
# namespace, and the machine's own qemu and apt sources stay as they are.
# apt cannot work inside the namespace: everything is installed before.

# The i386 ELF header's magic and mask as Debian's qemu-user-binfmt has
# them (executables and shared objects, any OS ABI), in the escapes that
# binfmt_misc's register file reads.
I386_ELF_MAGIC='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
I386_ELF_MASK='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
# Debian 12's own qemu-user (7.2) treats MAP_FIXED_NOREPLACE as a hint,
# and Wine, which reserves its address space with it, then fails to start;
# Debian 13's (10.0) does not. So the release's own qemu-user where it is
# new enough, else its backports' one.
I386_QEMU_MIN=8
I386_RELEASE=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
I386_QEMU_DIR=${I386_QEMU_DIR:-build/qemu-i386}

# The URI of the Debian archive this machine's apt uses for its release
# (not the security one), as apt itself reads its sources.
i386_archive_uri() {
  # shellcheck disable=SC2016 # apt's own field, not the shell's
  apt-get indextargets --format '$(REPO_URI)' "Release: $I386_RELEASE" | head -n 1 | grep .
}

# The major version of a qemu-i386 binary (0 when it does not run).
i386_qemu_major() {
  local v
  v=$("$1" --version 2>/dev/null | sed -n 's/^qemu-i386 version \([0-9]*\)\..*/\1/p')
  echo "${v:-0}"
}

# Fetches qemu-user from the release or its backports with an apt
# configuration of the build tree's own (sources, lists, cache), and keeps
# its qemu-i386 alone; reused while it is there. Prints the binary's path.
i386_fetch_qemu() {
  local dir qemu uri apt_opts deb
  dir=$(realpath -m "$I386_QEMU_DIR")
  qemu=$dir/usr/bin/qemu-i386
  if [ -x "$qemu" ] && [ "$(i386_qemu_major "$qemu")" -ge "$I386_QEMU_MIN" ]; then
    echo "$qemu"
    return 0
  fi
  uri=$(i386_archive_uri) || {
    echo "no Debian archive in this machine's apt sources" >&2
    return 1
  }
  mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/apt/sources.list.d" "$dir/deb"
  printf 'deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] %s %s main\n' \
    "$uri" "$I386_RELEASE" "$uri" "$I386_RELEASE-backports" >"$dir/apt/sources.list"
  apt_opts=(-o "Dir::Etc::SourceList=$dir/apt/sources.list"
    -o "Dir::Etc::SourceParts=$dir/apt/sources.list.d"
    -o "Dir::State::Lists=$dir/apt/lists"
    -o "Dir::Cache=$dir/apt/cache"
    -o "APT::Architectures::=amd64" -o "Acquire::Languages=none"
    -o "APT::Sandbox::User=$(id -un)")
  apt-get "${apt_opts[@]}" update -qq >&2 || return 1
  local version suite=$I386_RELEASE
  version=$(apt-cache "${apt_opts[@]}" show "qemu-user/$I386_RELEASE" 2>/dev/null |
    sed -n 's/^Version: \([0-9]*:\)\{0,1\}\([0-9]*\)\..*/\2/p' | head -n 1)
  if [ "${version:-0}" -lt "$I386_QEMU_MIN" ]; then
    suite=$I386_RELEASE-backports
  fi
  rm -f "$dir"/deb/*.deb
  (cd "$dir/deb" && apt-get "${apt_opts[@]}" download -qq "qemu-user/$suite") >&2 || return 1
  deb=$(ls "$dir"/deb/qemu-user_*.deb)
  dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$dir" ./usr/bin/qemu-i386 || return 1
  rm -f "$deb"
  echo "$qemu"
}

# Runs CMD in a new user and mount namespace whose own binfmt_misc hands
# i386 ELF programs to I386_QEMU (flag F: the kernel opens qemu-i386 at
# registration, so it need not be visible to the programs it runs).
i386_in_namespace() {
  # shellcheck disable=SC2016 # the inner shell expands its own arguments
  unshare --user --map-root-user --mount --propagation private -- sh -c '
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || exit 125
    printf "%s" ":qemu-i386:M::$1:$2:$3:F" >/proc/sys/fs/binfmt_misc/register || exit 125
    shift 3
    exec "$@"' sh "$I386_ELF_MAGIC" "$I386_ELF_MASK" "$I386_QEMU" "$@"
}

i386_choose() {
  if [ -n "${I386_WAY:-}" ]; then
    return 0
  fi
  I386_WHY=
  I386_QEMU=
  local kernel major minor qemu qemu_major err refused
  if [ "${QUADSOLVE_I386:-}" != qemu ] && "$WINE_LOADER_32" --version >/dev/null 2>&1; then
    I386_WAY=direct
    I386_SAYS="the kernel runs 32-bit code: 32-bit programs start directly"
  else
    kernel=$(uname -r)
    major=${kernel%%.*}
    minor=${kernel#*.}
    minor=${minor%%[!0-9]*}
    I386_WAY=none
    refused="the kernel refuses 32-bit code"
    if [ "${QUADSOLVE_I386:-}" = qemu ]; then
      refused="QUADSOLVE_I386=qemu asks for qemu-i386"
    fi
    if [ "$major" -lt 6 ] || { [ "$major" -eq 6 ] && [ "$minor" -lt 7 ]; }; then
      I386_WHY="$refused, and Linux $kernel is older than 6.7, which first gives a user namespace a binfmt_misc of its own for qemu-i386"
    elif ! qemu=$(i386_fetch_qemu); then
      I386_WHY="$refused, and qemu-user could not be fetched from $I386_RELEASE or its backports"
    elif qemu_major=$(i386_qemu_major "$qemu") && [ "$qemu_major" -lt "$I386_QEMU_MIN" ]; then
      I386_WHY="$refused, and $qemu is version $qemu_major, older than $I386_QEMU_MIN (which Wine needs)"
    else
      I386_QEMU=$qemu
      if err=$(i386_in_namespace "$WINE_LOADER_32" --version 2>&1 >/dev/null); then
        I386_WAY=qemu
        I386_SAYS="$refused: qemu-i386 $("$qemu" --version | sed -n '1s/^qemu-i386 version \([^ ]*\).*/\1/p') runs 32-bit programs (a binfmt_misc handler of a private user namespace hands them to it); results are emulated: QEMU's x87 is software, not a CPU"
      else
        I386_WHY="$refused, and a private binfmt_misc for qemu-i386 was refused (${err:-no message})"
      fi
    fi
  fi
  if [ "$I386_WAY" = none ]; then
    I386_SAYS="32-bit programs cannot run here: $I386_WHY"
  fi
  export I386_WAY I386_WHY I386_QEMU I386_SAYS
  echo "windows-x86: $I386_SAYS"
}

i386_run() {
  case $I386_WAY in
    direct) "$@" ;;
    qemu) i386_in_namespace "$@" ;;
    *) echo "i386_run: 32-bit programs cannot run here: $I386_WHY" >&2; return 1 ;;
  esac
}
