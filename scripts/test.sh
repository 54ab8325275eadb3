#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   0. the layout check of every C++ file (scripts/check-format.sh); a file
#      that differs fails the script at the end, after every other step;
#   1. the whole test suite in build/ (ctest --output-on-failure), two tests
#      at a time;
#   2. the same suite again built with AddressSanitizer and UndefinedBehavior-
#      Sanitizer in build-asan/: any error, undefined behaviour or leak fails;
#   3. a short fuzzing run of the .log, .tbl and evaluation file readers (fuzz/run.sh);
#   4. the browser edition built and played in headless Chromium
#      (scripts/web-test.sh);
#   5. with --package only (CI asks for it): the desktop package: entry and
#      metadata validated, the .deb built, and as root installed, started,
#      purged and checked for leftovers.
# Without --package nothing outside the work tree changes but the Debian
# packages that set-up installs. Each step prints how long it took. Every
# build treats compiler warnings as errors (-DRANVEL_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
SANITIZE_BUILD_DIR=${SANITIZE_BUILD_DIR:-build-asan}
FUZZ_SECONDS=${FUZZ_SECONDS:-45}
PACKAGE_CHECK=0
for arg in "$@"; do
  case $arg in
    --package) PACKAGE_CHECK=1 ;;
    *) echo "usage: bash scripts/test.sh [--package]" >&2; exit 2 ;;
  esac
done

step_start=$SECONDS
step() {
  echo "== $1 ($(( SECONDS - step_start )) s since the start)"
}

step "layout of the C++ files"
bash scripts/setup.sh --test
format_ok=1
bash scripts/check-format.sh || format_ok=0

step "build"
bash scripts/build.sh -DRANVEL_WERROR=ON -DBUILD_TESTING=ON

step "test suite"
(cd "$BUILD_DIR" && ctest -j2 --output-on-failure)

step "sanitizer build"
cmake -S . -B "$SANITIZE_BUILD_DIR" -DRANVEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRANVEL_WERROR=ON >/dev/null
cmake --build "$SANITIZE_BUILD_DIR" -j"$(nproc)"

step "test suite under AddressSanitizer and UBSan"
(
  cd "$SANITIZE_BUILD_DIR"
  export ASAN_OPTIONS=detect_leaks=1
  export LSAN_OPTIONS=suppressions=$OLDPWD/tests/sanitizers/lsan.supp
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  ctest -j2 --output-on-failure
)

step "fuzzing the file readers, $FUZZ_SECONDS s each"
RANVEL_WERROR=ON bash fuzz/run.sh "$FUZZ_SECONDS"

step "browser edition: built, and whole games played in headless Chromium"
bash scripts/web-test.sh "$BUILD_DIR"

if [ "$PACKAGE_CHECK" = 1 ]; then
  step "desktop package"
  bash packaging/check.sh "$BUILD_DIR"
fi

if [ "$format_ok" = 0 ]; then
  echo "== FAILED: the C++ files listed at the start are not laid out as .clang-format says" >&2
  exit 1
fi

step "all passed"
# One closing line for whoever reads the end of the log: every registered test
# of both suites ran and passed (any failure has stopped the script above).
plain=$(cd "$BUILD_DIR" && ctest -N | sed -n 's/^Total Tests: //p')
sanitized=$(cd "$SANITIZE_BUILD_DIR" && ctest -N | sed -n 's/^Total Tests: //p')
echo "tests: $((plain + sanitized)) passed, 0 failed"
