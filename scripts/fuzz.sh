#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan; the
# code under test carries the coverage instrumentation too) and runs them side
# by side, one process each. Seeds: the hand-made files in tests/fuzz/corpus/,
# bitmaps that ImageMagick writes in every form it knows, and the pictures of
# the size tests (tests/unit/fixtures/). What a run finds
# is kept in build/fuzz/corpus/ for the next run; crashes go to build/fuzz/artifacts/.
#     scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 30)
#     scripts/fuzz.sh --runs EXECUTIONS      (each target runs that many inputs)
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time="${1:-30}")
what="${1:-30} s"
if [ "${1:-}" = --runs ]; then
  limit=(-runs="$2")
  what="$2 executions"
fi

cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DTAPESTRA_FUZZ=ON >/dev/null
cmake --build build/fuzz -j 2 >build/fuzz/build.log 2>&1 || { cat build/fuzz/build.log; exit 1; }

seeds=build/fuzz/seeds/bitmap
if [ ! -d "$seeds" ]; then
  mkdir -p "$seeds.tmp"
  for form in BMP2 BMP3 BMP; do
    for colours in 2 16 256 full; do
      case $colours in
        full) convert -size 13x7 gradient:red-blue "$form:$seeds.tmp/${form}_rgb.bmp" ;;
        *) convert -size 13x7 gradient:red-blue -colors "$colours" -type Palette "$form:$seeds.tmp/${form}_${colours}.bmp" ;;
      esac
    done
  done
  convert -size 13x7 gradient:red-blue -colors 16 -type Palette -compress RLE "BMP3:$seeds.tmp/rle.bmp"
  convert -size 13x7 gradient:red-blue -alpha on -channel A -evaluate set 50% "BMP:$seeds.tmp/alpha.bmp"
  convert -size 13x7 gradient:red-blue -define bmp:subtype=RGB565 "BMP:$seeds.tmp/rgb565.bmp"
  mv "$seeds.tmp" "$seeds"
fi

# Starts one target in the background; its log is build/fuzz/TARGET.log.
start() {
  local target="$1"; shift
  local corpus="build/fuzz/corpus/$target"
  mkdir -p "$corpus" build/fuzz/artifacts
  "build/fuzz/bin/$target" "${limit[@]}" -print_final_stats=1 \
    -artifact_prefix=build/fuzz/artifacts/ "$corpus" "$@" >"build/fuzz/$target.log" 2>&1 &
  pids[$target]=$!
}

declare -A pids
echo "== fuzzing, $what per target"
started=$(date +%s)
start BitmapCodecFuzz tests/fuzz/corpus/bitmap "$seeds"
# The INI texts are at most 2047 bytes: the profile read's buffer holds no more.
start IniValueFuzz -max_len=2047
start PathTextFuzz -max_len=2047
# Seeded with the beginnings of real files of every format (the seeds are cut
# to the length limit).
start ImageFormatFuzz tests/fuzz/corpus/image tests/fuzz/corpus/size tests/unit/fixtures -max_len=128
# Every format's size reader on each input, seeded with the real pictures of
# the size tests and hand-made headers. The readers allocate a few KiB at
# most, whatever a header states: an allocation of more than 16 MB fails the run.
start PictureSizeFuzz tests/fuzz/corpus/size tests/unit/fixtures -max_len=2048 -malloc_limit_mb=16
# The target picks a line limit of at most 255 bytes from the input, so a few
# lines past it and several within it fit in 1 KiB.
start HistoryFuzz tests/fuzz/corpus/history -max_len=1024

failed=0
for target in BitmapCodecFuzz IniValueFuzz PathTextFuzz ImageFormatFuzz PictureSizeFuzz HistoryFuzz; do
  status=0
  wait "${pids[$target]}" || status=$?
  log="build/fuzz/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  final=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9]+[KMG]?b' || true)
  echo "$target: ${runs:-?} executions, ${rate:-?} per second; ${final:-no final stats}"
  if [ "$status" -ne 0 ]; then
    failed=1
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" || true
    tail -n 40 "$log"
  fi
done
echo "== fuzzing took $(( $(date +%s) - started )) s"
exit "$failed"
