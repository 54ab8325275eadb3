#!/usr/bin/env bash
# Checks that every C++ file in the repository (tracked by git) is laid out as
# .clang-format says, with Debian's clang-format 14. Changes nothing: lists
# the files that differ and fails when there is any.
#   bash scripts/check-format.sh
# To lay them out:  clang-format-14 -i <files>
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format || true)}
if [ -z "$CLANG_FORMAT" ]; then
  echo "check-format: clang-format 14 is not installed (bash scripts/setup.sh --test)" >&2
  exit 2
fi

total=$(git ls-files -- '*.cpp' '*.h' '*.inc' | wc -l)
# Several files at a time on every processor; each name that differs is printed.
mapfile -t differ < <(git ls-files -z -- '*.cpp' '*.h' '*.inc' |
  xargs -0 -n 16 -P "$(nproc)" sh -c \
    'for f; do [ -f "$f" ] || continue; "$0" --style=file "$f" | cmp -s - "$f" || echo "$f"; done' "$CLANG_FORMAT" |
  sort)

if [ ${#differ[@]} -gt 0 ]; then
  echo "${#differ[@]} of $total C++ files are not laid out as .clang-format says:"
  printf '  %s\n' "${differ[@]}"
  echo "(clang-format-14 -i <file> lays one out)"
  exit 1
fi
echo "all $total C++ files are laid out as .clang-format says"
