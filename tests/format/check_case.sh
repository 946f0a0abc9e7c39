#!/usr/bin/env bash
# One case of the format check: builds a small repository in DIR with the
# project's .clang-format, runs scripts/format_check.sh on it and compares
# the outcome with the expected one. A refused case must also name the file
# that is misformatted, so a check that fails for another reason does not pass.
#
#   tests/format/check_case.sh CASE DIR SOURCE_DIR
set -euo pipefail

case_name=$1
dir=$2
source_dir=$3
check=$source_dir/scripts/format_check.sh

command -v "${CLANG_FORMAT:-clang-format}" >/dev/null 2>&1 || {
  echo "skipped: clang-format is not installed"
  exit 77
}
unset GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"
git init -q
cp "$source_dir/.clang-format" .

commit() {
  git add -A
  git -c user.name=check -c user.email=check@localhost -c commit.gpgsign=false \
    commit -q -m "$1"
}
formatted() { printf 'int %s() {\n    return 0;\n}\n' "$2" >"$1"; }
misformatted() { printf 'int %s( ){return 0;}\n' "$2" >"$1"; }

# Each case: the repository's history, the check's arguments, and the
# outcome: "accepted", or the file it must refuse.
base=()
case $case_name in
  uncommitted_change)
    formatted a.cpp a; commit base
    misformatted a.cpp a
    expect=a.cpp ;;
  new_file_not_added)
    formatted a.cpp a; commit base
    misformatted b.h b
    expect=b.h ;;
  last_commit)
    formatted a.cpp a; commit base
    misformatted b.cpp b; commit change
    expect=b.cpp ;;
  first_commit)
    misformatted a.cpp a; commit base
    expect=a.cpp ;;
  earlier_commit_since_base)
    formatted a.cpp a; commit base
    git branch base
    misformatted b.cpp b; commit first
    formatted c.cpp c; commit second
    base=(--base base)
    expect=b.cpp ;;
  untouched_file_since_base)
    misformatted a.cpp a; commit base
    git branch base
    formatted b.cpp b; commit change
    base=(--base base)
    expect=accepted ;;
  formatted_change)
    misformatted a.cpp a; commit base
    formatted b.cpp b; commit change
    formatted c.h c
    expect=accepted ;;
  other_file_types)
    formatted a.cpp a; commit base
    printf 'int  x( ){}\n' >notes.txt; commit change
    expect=accepted ;;
  *)
    echo "no such case: $case_name" >&2
    exit 2 ;;
esac

set +e
output=$(bash "$check" --source-dir "$dir" "${base[@]}" 2>&1)
status=$?
set -e
echo "$output"
if [ "$expect" = accepted ]; then
  [ $status -eq 0 ] && exit 0
  echo "case $case_name: expected the check to accept, it ended with $status" >&2
  exit 1
fi
if [ $status -eq 1 ] && grep -q "^$expect:.*code should be clang-formatted" <<<"$output"; then
  exit 0
fi
echo "case $case_name: expected the check to refuse $expect, it ended with $status" >&2
exit 1
