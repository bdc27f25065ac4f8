#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build-fuzz/) and runs each
# for a few seconds from seeds made of the demo task's description files, or
# for the picture decoders, of the pictures the tests' writers make.
#   scripts/fuzz.sh [seconds per target, default 5]    (JOBS=n limits the build)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
build_dir=build-fuzz
text_targets=(fuzz_line_readers fuzz_measures fuzz_action_lines)
picture_targets=(fuzz_cel fuzz_psp)
targets=("${text_targets[@]}" "${picture_targets[@]}" fuzz_picture_loader)

echo "== configuring $build_dir (clang, libFuzzer)"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELMORA_FUZZ=ON -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Seeds: every description file of the demo task behind the keys the readers
# look for (a NUL byte ends the key).
for t in "${text_targets[@]}"; do mkdir -p "$work/$t"; done
n=0
for f in examples/data_Pelmora/*.txt; do
  for key in "*picture1*" "*button1*click*" "*text1*string1*" "*videoscreen" "#"; do
    n=$((n + 1))
    for t in "${text_targets[@]}"; do
      { printf '%s\0' "$key"; cat "$f"; } > "$work/$t/seed$n"
    done
  done
done
# Action lines one by one as seeds of their own.
n=0
while IFS= read -r line; do
  n=$((n + 1))
  { printf '*button1*click*\0'; printf '%s' "$line"; } > "$work/fuzz_action_lines/line$n"
done < <(grep -ah 'click' examples/data_Pelmora/*.txt || true)
for t in "${picture_targets[@]}"; do "$build_dir/fuzz/$t" --write-seeds="$work/$t"; done

# The picture loader: headers it reads itself and the decoding helper's
# answers, behind an extension (and a byte that sets the allowance).
p="$work/fuzz_picture_loader"
mkdir -p "$p"
rm -f "$p"/seed*
printf 'eps\0%%!PS-Adobe-3.0 EPSF-3.0\n%%%%BoundingBox: 0 0 10 10\nshowpage\n' > "$p/eps"
printf 'emf\0\1\0\0\0\130\0\0\0' > "$p/emf"; head -c 80 /dev/zero >> "$p/emf"
printf 'rla\0' > "$p/rla"; head -c 740 /dev/zero >> "$p/rla"
printf '\100\0PLR1\0\0\0\0\2\0\0\0\2\0\0\0\1\0\0\0' > "$p/reply"; head -c 16 /dev/zero >> "$p/reply"
printf 'TGA\0PLQ1\1\0\0\0' > "$p/request"; head -c 40 /dev/zero >> "$p/request"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A picture decoder allocates no block larger than one picture within the
# limit (128 MB).
for t in "${targets[@]}"; do
  echo "== fuzzing $t for ${seconds}s"
  limits=()
  if [[ " ${picture_targets[*]} " == *" $t "* ]]; then limits=(-malloc_limit_mb=160); fi
  if ! "$build_dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 "${limits[@]}" \
    -artifact_prefix="$build_dir/" "$work/$t" > "$work/$t.log" 2>&1; then
    tail -n 60 "$work/$t.log" >&2
    echo "== $t found a fault; the input is in $build_dir/" >&2
    exit 1
  fi
  grep -a '^Done' "$work/$t.log" || true
done
echo "== fuzzing found nothing"
