#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs the fuzz tests there.
#   tests/fuzz/run_fuzz.sh            the seeds and the 30-second run (CTest label "long")
#   tests/fuzz/run_fuzz.sh 600        a longer run of wire_fuzz, with libFuzzer's final statistics
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake --preset dev -B "$build" -DCARDROOM_FUZZ=ON -DCARDROOM_WERROR=OFF \
  -DCARDROOM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j4 --target wire_fuzz
if [[ $# -gt 0 ]]; then
  mkdir -p "$build/tests/fuzz/wire_corpus"
  cd "$build/tests/fuzz"
  exec ./wire_fuzz -max_total_time="$1" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$root/tests/fuzz/wire.dict" "$build/tests/fuzz/wire_corpus" "$root/tests/fuzz/frames" "$root/tests/fuzz/regressions" \
    "$root/tests/fixtures/wire/realtime" "$root/tests/fixtures/wire/responses"
fi
ctest --test-dir "$build" -R '^WireFuzz\.' --output-on-failure
