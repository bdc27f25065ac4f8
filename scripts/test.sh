#!/usr/bin/env bash
# Sets everything up and runs every test.
#   scripts/test.sh [--sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh "$@"
build_dir=build
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
export QT_QPA_PLATFORM=offscreen
export GST_PLUGIN_FEATURE_RANK=openalsink:NONE,pulsesink:NONE,jackaudiosink:NONE,oss4sink:NONE,osssink:NONE
echo "== running tests in $build_dir"
status=0
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300 -LE media || status=1
# A failed media test runs once more before it counts: Qt 6.4's GStreamer
# player can lock up on rare occasions when a media file is opened (the
# platform layer gives up on it after a few seconds), which would fail such a
# test by chance. Every other test counts at its first run.
echo "== running the media tests in $build_dir"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300 -L media --repeat until-pass:2 || status=1
if [ "${1:-}" = "--sanitize" ]; then
  # The readers of task files, fuzzed for a few seconds each.
  scripts/fuzz.sh 5 || status=1
fi
exit "$status"
