#!/usr/bin/env bash
# Fails while the fuzz artifacts folder holds an input, so a finding cannot
# vanish on a rerun that does not happen to find it again. Each input is
# replayed through the target that found it (its name starts with the
# target's), to show whether it still fails; once its fault is mended, it
# belongs in the target's corpus folder, where every run replays it.
#
#   replay_artifacts.sh ARTIFACTS_FOLDER FUZZ_BIN_FOLDER CORPUS_FOLDER
set -u
artifacts=$1 bin=$2 corpus=$3

shopt -s nullglob dotglob
log=$(mktemp)
trap 'rm -f "$log"' EXIT
inputs=("$artifacts"/*)
if [ ${#inputs[@]} -eq 0 ]; then
  echo "No fuzz findings in $artifacts"
  exit 0
fi
for input in "${inputs[@]}"; do
  file=${input##*/}
  name=${file%%-*}
  target=$bin/fuzz_$name
  echo "== $file"
  if [ ! -x "$target" ]; then
    echo "   no fuzz target fuzz_$name to replay it"
  elif QT_QPA_PLATFORM=offscreen "$target" "$input" >"$log" 2>&1; then
    echo "   passes now: move it to $corpus/$name/"
  else
    echo "   still fails:"
    tail -n 40 "$log" | sed 's/^/   /'
  fi
done
echo "${#inputs[@]} fuzz finding(s) in $artifacts: mend each fault, then move the input" \
     "into $corpus/<target>/"
exit 1
