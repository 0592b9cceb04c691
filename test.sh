#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer, UndefinedBehaviorSanitizer,
# warnings as errors) and runs every test through ctest, then one dessert with photos and
# background trips under ThreadSanitizer (./soak.sh --tsan: its own build, a few minutes on two cores),
# then the web build in Debian's Chromium (tests/web), its toolchain installed first (RT_WEB=0 skips it).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_deps
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRT_TESTS=ON -DRT_SANITIZE=ON -DRT_WERROR=ON > /dev/null
cmake --build build/test -j"$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:suppressions=$PWD/tests/lsan.supp"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build/test && ctest --output-on-failure -j"$(nproc)" --timeout 600)
./soak.sh --tsan
if [ "${RT_WEB:-1}" != 0 ]; then
  source scripts/web-deps.sh
  if web_ensure_packages; then
    ./web.sh --build-only
    node --test --test-concurrency=1 tests/web/play.test.mjs
  else
    echo "The browser tests are skipped: the web toolchain is not installed"
  fi
fi
