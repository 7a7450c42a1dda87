#!/usr/bin/env bash
# Builds every test under AddressSanitizer and UndefinedBehaviorSanitizer (clang,
# so the fuzz target builds too) and runs them all through CTest; then builds
# the Windows game and its tests (scripts/windows.sh) and runs those under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DPLUMBO_SANITIZE=ON >/dev/null
cmake --build build/test
# The release build must stay warning-free with the other compiler too.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release
# Then the Windows build, cross-compiled, and its tests under wine (after the
# Linux ones, whose settings files it compares with its own).
(cd build/test && ctest --output-on-failure -j2 "$@") && linux=0 || linux=$?
bash scripts/windows.sh --tests
bash tests/windows/run_tests.sh build/windows -j2 && windows=0 || windows=$?
exit $((linux || windows))
