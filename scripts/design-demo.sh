#!/usr/bin/env bash
# Sets everything up and opens Tarnwick on a copy of the demo task, in a fresh
# scratch working directory: the designer rewrites the task's files, so it never
# runs on examples/ itself.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
repo="$PWD"
work="$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-demo-XXXXXX")"
cp -r examples/data_Pelmora "$work/data_Pelmora"
echo "== Tarnwick works in $work (the task folder is $work/data_Pelmora)"
# The designer looks for data_Pelmora/ in the current directory.
cd "$work"
exec "$repo/build/designer/Tarnwick"
