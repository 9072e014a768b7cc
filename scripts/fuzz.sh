#!/usr/bin/env bash
# Runs every libFuzzer harness of fuzz/ for SECONDS each (default 60), in parallel on every
# core, seeded with the shipped content. Builds the harnesses of its preset first. Crashes are
# kept in build/fuzz-out/ and make this script fail; turn each into a test case.
#   scripts/fuzz.sh [SECONDS] [NAME...]      (OWIE_JOBS: parallel fuzzers, default min(nproc, 4);
#                                             OWIE_FUZZ_PRESET: the build, default fuzz, or ci-clang)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
names=("$@")
jobs="${OWIE_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
preset="${OWIE_FUZZ_PRESET:-fuzz}"
[ ${#names[@]} -gt 0 ] || names=(Preferences WindowMemory Scene Template AnimationClip DateTime InputFile)

scripts/setup.sh --with-fuzz
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs" --target "${names[@]/#/fuzz_}"

out=build/fuzz-out
rm -rf "$out"
mkdir -p "$out"
seeds() {
  local dir="$out/seeds-$1"
  mkdir -p "$dir" "build/fuzz-corpus/$1"
  case "$1" in
    Scene) cp content/scenes/*.json "$dir/" ;;
    Template) cp content/templates/*.json "$dir/" ;;
    AnimationClip) cp content/animations/*.json "$dir/" ;;
    DateTime) cp fuzz/seeds/datetime/* "$dir/" ;;
    InputFile) cp fuzz/seeds/input/* "$dir/" ;;
    WindowMemory) cp fuzz/seeds/window/* "$dir/" ;;
    Preferences)
      cp fuzz/seeds/preferences/* "$dir/"
      # What the game itself writes after a start, when a player is built (./test.sh).
      if [ -x build/ci/app/owie-clinic ]; then
        build/ci/app/owie-clinic --headless --frames 400 --prefs "$dir/written.json" >/dev/null 2>&1
      fi
      ;;
  esac
  # Inputs that once crashed a harness: they stay in every run.
  if [ -d "fuzz/regressions/$1" ]; then cp fuzz/regressions/"$1"/* "$dir/"; fi
}
for n in "${names[@]}"; do seeds "$n"; done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} sh -c \
  "build/$preset/fuzz/fuzz_{} -max_total_time=$seconds -timeout=10 -rss_limit_mb=2048 \
     -artifact_prefix=$out/{}- build/fuzz-corpus/{} $out/seeds-{} >$out/{}.log 2>&1 \
   && echo '{}: ' \$(grep -E '^#[0-9]+.*DONE' $out/{}.log | tail -1) \
   || { echo '{}: FAILED, see $out/{}.log'; exit 1; }"
