#!/usr/bin/env bash
# The Windows build from Linux and its tests under Wine: configures and builds
# the `windows` preset (MinGW-w64) and its zip, checks that the programs need
# no DLL that Windows does not ship, and runs the Windows tests through ctest
# in a Wine prefix of this run's own, made once and removed after. The whole
# games are compared with the Linux game MURK_LINUX_GAME names (scripts/test
# gives its own build's); without it, one is built in build-host/.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$top"

cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --build --preset windows --target package >/dev/null

if [ -z "${MURK_LINUX_GAME:-}" ]; then
  cmake -S "$top" -B "$top/build-host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURK_TESTS=OFF >/dev/null
  cmake --build "$top/build-host" --target murk -j4 >/dev/null
  export MURK_LINUX_GAME="$top/build-host/murk"
fi

# Only the system's own DLLs: the C++ runtime, libgcc and winpthread are
# linked in.
for exe in build-windows/tests/murk_tests.exe build-windows/murk.exe; do
  [ -f "$exe" ] || continue
  dlls="$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z')"
  if echo "$dlls" | grep -vqE '^(kernel32|advapi32|msvcrt|bcrypt|user32|ws2_32)\.dll$'; then
    echo "$exe needs a DLL that Windows does not ship:" >&2
    echo "$dlls" >&2
    exit 1
  fi
done

prefix="$(mktemp -d)"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$prefix"' EXIT
export WINEPREFIX="$prefix" WINEDEBUG=-all
# The prefix is made once here, not by the first test.
wineboot -i >/dev/null 2>&1
wineserver -w
ctest --preset windows
