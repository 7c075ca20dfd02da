#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET…] : builds the fuzz targets of fuzz/ with clang's libFuzzer, ASan and
# UBSan (in build-fuzz/), and runs each for SECONDS (600), one after another on one core. Each
# target starts from its seeds (fuzz/make_seeds.py) and keeps what it learns in
# build-fuzz/corpus/<target>; an input that breaks it is kept in build-fuzz/findings/<target>/.
# Prints, per target, the executions, the coverage reached and the findings. Not run in CI.
# FUZZ_BUILD=0 runs the targets as they were last built.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true

# clang 19 (Debian 12's clang 14 has no std::expected) with its libFuzzer runtime.
clang_version=19
need=()
command -v clang++-$clang_version >/dev/null || need+=(clang-$clang_version)
[ -d /usr/lib/llvm-$clang_version/lib/clang/$clang_version/lib/linux ] &&
  ls /usr/lib/llvm-$clang_version/lib/clang/$clang_version/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  need+=(libclang-rt-$clang_version-dev)
command -v sox >/dev/null || need+=(sox)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing ${need[*]}" >&2
  sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >&2
fi

dir=build-fuzz
# Builds share the machine: one at a time, through the same lock as every other build.
lock=(flock /tmp/susso-build.lock)
command -v flock >/dev/null || lock=()
if [ ! -f "$dir/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang-$clang_version -DCMAKE_CXX_COMPILER=clang++-$clang_version \
    "${launcher[@]}" >/dev/null
fi
[ "${FUZZ_BUILD:-1}" = 0 ] || "${lock[@]}" cmake --build "$dir" -j"${SUSSO_JOBS:-2}" >&2

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_history_file fuzz_audio_file fuzz_whisper_model fuzz_service_replies
  fuzz_instance_commands fuzz_desktop_routes fuzz_keyboard_layout)

seeds=$dir/seeds
rm -rf "$seeds"
python3 fuzz/make_seeds.py "$seeds"

# The longest input each target tries: a model file needs its mel filters (64 KiB), a command
# line must reach past what the socket takes.
max_len() {
  case $1 in
    fuzz_whisper_model) echo 100000 ;;
    fuzz_audio_file | fuzz_history_file) echo 16384 ;;
    fuzz_instance_commands) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

printf '%-24s %12s %10s %10s %9s\n' target executions exec/s coverage findings
for target in "${targets[@]}"; do
  corpus=$dir/corpus/$target findings=$dir/findings/$target
  mkdir -p "$corpus" "$findings"
  log=$dir/$target.log
  set +e
  # One process on one core; a finding ends the run, so the time left goes on after it.
  started=$SECONDS
  runs=0 execs=0 cov=0 found=0
  while [ $((SECONDS - started)) -lt "$seconds" ]; do
    left=$((seconds - (SECONDS - started)))
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$dir/$target" -max_total_time="$left" -max_len="$(max_len "$target")" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$seeds/$target" > "$log.$runs" 2>&1
    rc=$?
    execs=$((execs + $(sed -n 's/^stat::number_of_executed_units: *//p' "$log.$runs" | tail -n 1 | grep . || echo 0)))
    c=$(grep -o 'cov: [0-9]*' "$log.$runs" | tail -n 1 | awk '{print $2}'); [ -n "$c" ] && [ "$c" -gt "$cov" ] && cov=$c
    runs=$((runs + 1))
    if [ $rc -ne 0 ]; then
      found=$((found + 1))
      grep -m 3 -E 'ERROR|broken promise|runtime error|SUMMARY' "$log.$((runs - 1))" | sed "s/^/  $target: /" >&2
    else
      break
    fi
  done
  set -e
  elapsed=$((SECONDS - started)); [ $elapsed -gt 0 ] || elapsed=1
  printf '%-24s %12s %10s %10s %9s\n' "$target" "$execs" "$((execs / elapsed))" "$cov" "$found"
done
echo "(coverage: libFuzzer's covered edges; findings: runs that stopped on an input, kept in $dir/findings/)"
