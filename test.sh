#!/usr/bin/env bash
# Checks the source tree's layers (scripts/check-layers.sh, a second), then builds the game and its
# tests twice and runs every test in each build (ctest), then one dessert under ThreadSanitizer, then
# the web build in a browser:
#   1. build/test: GCC and libstdc++ with AddressSanitizer, UndefinedBehaviorSanitizer and warnings
#      as errors; the main build, which finds the programming errors.
#   2. build/libcxx: clang and libc++, the NDK's compiler and C++ library, warnings as errors, at -O1;
#      the benchmarks are compiled but not linked (Debian's benchmark library is built on libstdc++).
#      Then the entry point as Android compiles it, which must be SDL's SDL_main.
#   3. ./soak.sh --tsan: a dessert with photos and background trips in a ThreadSanitizer build of its own;
#      on fewer than four cores it is left to ./soak.sh (its build would take the suite past 20 minutes
#      there), unless RT_TSAN=1.
#   4. The web build (./web.sh --build-only, its toolchain and libraries installed and built first,
#      once) played in Debian's headless Chromium (tests/web); RT_WEB=0 leaves it out.
# RT_JOBS=N limits the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
scripts/check-layers.sh
source scripts/deps.sh
ensure_deps
jobs="${RT_JOBS:-$(nproc)}"

step() { echo "== $*"; SECONDS=0; }
done_step() { echo "== done in ${SECONDS} s"; }

step "1/4 GCC + libstdc++, ASan + UBSan, -Werror (build/test)"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRT_TESTS=ON -DRT_SANITIZE=ON -DRT_WERROR=ON > /dev/null
cmake --build build/test -j"$jobs"
(
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:suppressions=$PWD/tests/lsan.supp"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  cd build/test
  ctest --output-on-failure -j"$jobs" --timeout 600
)
done_step

step "2/4 clang + libc++, -Werror, -O1 (build/libcxx): every source file, then every test with this build's game"
cmake -S . -B build/libcxx -DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O1 \
      -DRT_LIBCXX=ON -DRT_TESTS=ON -DRT_BENCH=ON -DRT_WERROR=ON > /dev/null
cmake --build build/libcxx -j"$jobs"
(cd build/libcxx && ctest --output-on-failure -j"$jobs" --timeout 600)
echo "-- the entry point as Android compiles it: SDL_main, with C linkage, for SDL's activity to call"
g++ -std=c++20 -D__ANDROID__ -Isrc $(pkg-config --cflags sdl2) -c src/platform/app/EntryPoint.cpp -o build/libcxx/entry-android.o
if ! nm build/libcxx/entry-android.o | grep -q ' T SDL_main$'; then
  echo "src/platform/app/EntryPoint.cpp: compiled for Android it defines no SDL_main" >&2
  exit 1
fi
done_step

step "3/4 ThreadSanitizer: a dessert with photos and background trips (./soak.sh --tsan)"
if [ "${RT_TSAN:-$([ "$(nproc)" -ge 4 ] && echo 1 || echo 0)}" = 1 ]; then
  ./soak.sh --tsan
else
  echo "Skipped on $(nproc) cores: ./soak.sh --tsan runs it (RT_TSAN=1 ./test.sh forces it here)"
fi
done_step

[ "${RT_WEB:-1}" = 0 ] && exit 0
step "4/4 the web build in headless Chromium (tests/web)"
source scripts/web-deps.sh
if web_ensure_packages; then
  RT_WEB_JOBS="$jobs" ./web.sh --build-only
  node --test --test-concurrency=1 tests/web/play.test.mjs
else
  echo "The browser tests are skipped: the web toolchain is not installed"
fi
done_step
