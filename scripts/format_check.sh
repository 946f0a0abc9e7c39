#!/usr/bin/env bash
# Checks the C++ files a change touches against .clang-format, so the tree
# stays formatted without reformatting files nobody is working on.
#
#   scripts/format_check.sh [--base REF] [--source-dir DIR]
#
# With a base ref (--base, else TORVO_FORMAT_BASE in the environment): the
# files changed since the merge-base of HEAD with it. Without one: the files
# of the last commit. Either way files changed but not committed, and new
# files not yet added, count too. Deleted files are left out.
#
# Exits 0 when they are formatted, 1 when one is not, 2 on a usage or git
# error, and 77 (CTest's skip) when clang-format is missing or DIR is no git
# checkout.
set -euo pipefail

skip=77
base=${TORVO_FORMAT_BASE:-}
dir=$(cd "$(dirname "$0")/.." && pwd)
while [ $# -gt 0 ]; do
  case $1 in
    --base) base=${2:-$base}; shift 2 ;;
    --source-dir) dir=$2; shift 2 ;;
    *) echo "usage: $0 [--base REF] [--source-dir DIR]" >&2; exit 2 ;;
  esac
done

clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "format check skipped: $clang_format is not installed (scripts/install-deps.sh installs it)"
  exit $skip
fi
# A hook or a wrapper may point git elsewhere; the check reads DIR's own repository.
unset GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE
if ! command -v git >/dev/null 2>&1 ||
   ! git -C "$dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "format check skipped: $dir is not a git checkout, so no file counts as changed"
  exit $skip
fi
cd "$(git -C "$dir" rev-parse --show-toplevel)"

git_names() { git -c core.quotePath=false "$@"; }

changed_files() {
  if [ -n "$base" ]; then
    local fork
    if ! fork=$(git merge-base "$base" HEAD 2>/dev/null); then
      echo "format check: HEAD has no merge-base with \"$base\"" >&2
      return 2
    fi
    echo "format check: C++ files changed since $(git rev-parse --short "$fork") (merge-base with $base)" >&2
    # Against the working tree: what was committed since, and what is not yet.
    git_names diff --name-only --diff-filter=d "$fork"
  elif git rev-parse -q --verify 'HEAD^{commit}' >/dev/null; then
    echo "format check: C++ files of the last commit and uncommitted ones (no base ref given)" >&2
    if git rev-parse -q --verify 'HEAD^' >/dev/null; then
      git_names diff --name-only --diff-filter=d 'HEAD^' HEAD
    else
      # The first commit, or a shallow clone's only one: all its files.
      git_names diff-tree --root --no-commit-id --name-only -r --diff-filter=d HEAD
    fi
    git_names diff --name-only --diff-filter=d HEAD
  else
    echo "format check: no commit yet, every file added" >&2
    git_names ls-files
  fi
  git_names ls-files --others --exclude-standard
}

list=$(changed_files) || exit $?
files=()
while IFS= read -r file; do
  [ -f "$file" ] && files+=("$file")
done < <(printf '%s\n' "$list" | grep -E '\.(cpp|h)$' | sort -u)

if [ ${#files[@]} -eq 0 ]; then
  echo "format check: no changed C++ files"
  exit 0
fi
printf '  %s\n' "${files[@]}"
if ! "$clang_format" --dry-run --Werror "${files[@]}"; then
  echo "format check: not formatted as .clang-format says; run: clang-format -i <file>" >&2
  exit 1
fi
echo "format check: ${#files[@]} files formatted"
