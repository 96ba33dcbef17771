#!/usr/bin/env bash
# Fails when a C++ source of the tree is not formatted as .clang-format
# says; prints the files that are not. Installs clang-format when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang-format
fi
mapfile -t sources < <(git ls-files '*.cc' '*.h')
unformatted=()
for source in "${sources[@]}"; do
  if ! clang-format --dry-run --Werror "$source" >/dev/null 2>&1; then
    unformatted+=("$source")
  fi
done
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'not formatted (run clang-format -i on it): %s\n' "${unformatted[@]}"
  exit 1
fi
echo "all ${#sources[@]} C++ sources are formatted"
