#!/usr/bin/env bash
# check-limits.sh <source tree> <stand-in target>: the fuzz check counts a costly input as a
# finding. Each case gives the stand-in target (CostlyInputStub.cpp) one seed whose cost is made
# from the check's own limits (scripts/fuzz-limits), runs the check on it alone and expects it to
# fail, naming the kind of finding, with the seed left in the findings folder under that kind. A
# cheap seed must pass with no finding. (The limit on the memory a process holds is left out:
# filling a gigabyte takes longer than the timeout on some virtual machines.)
set -uo pipefail
root=$1 stub=$2
source "$root/scripts/fuzz-limits"
name=${stub##*/}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# label | seed | file name of the finding | the check's words for it (empty: no finding)
cases=(
  "cheap|sleep 0||"
  "slow|sleep $((fuzz_slow_seconds + 1))|slow-unit|slow input"
  "never ends|sleep $((fuzz_timeout_seconds * 4))|timeout|timeout"
  "one huge block|allocate $((fuzz_malloc_mb * 2))|oom|out of memory"
)

failures=0
fail() {
  echo "case \"$label\": $1"
  echo "$out"
  failures=$((failures + 1))
}

for entry in "${cases[@]}"; do
  IFS='|' read -r label seed kind words <<<"$entry"
  dir=$work/${label// /_}
  mkdir -p "$dir/seeds/$name" "$dir/findings"
  printf '%s' "$seed" >"$dir/seeds/$name/seed"
  out=$("$root/scripts/fuzz-check" --no-build --seeds "$dir/seeds" --findings "$dir/findings" \
    1 "$stub" 2>&1)
  status=$?
  found=$(find "$dir/findings" -name "$name-*" | sort)
  if [[ -z $kind ]]; then
    [[ $status == 0 && -z $found ]] || fail "expected no finding, got exit $status and: $found"
    continue
  fi
  [[ $status == 1 ]] || { fail "expected exit 1, got $status"; continue; }
  [[ $found == "$dir/findings/$name-$kind-"* && $(wc -l <<<"$found") == 1 ]] ||
    { fail "expected one $kind finding, got: $found"; continue; }
  cmp -s "$found" "$dir/seeds/$name/seed" || fail "the finding is not the seed"
  grep -qF "fuzz-check: $name: $words" <<<"$out" || fail "expected the words \"$words\""
  grep -qF "fuzz-check: found something in: $name" <<<"$out" || fail "expected the summary line"
done
((failures == 0))
