#!/usr/bin/env bash
# Sets everything up and opens Pelmora on a copy of the demo task, in a fresh
# scratch working directory: the player writes its result file into its
# current directory, so it never runs in examples/ itself.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
repo="$PWD"
work="$(mktemp -d "${TMPDIR:-/tmp}/pelmora-demo-XXXXXX")"
cp -r examples/data_Pelmora "$work/data_Pelmora"
echo "== Pelmora plays in $work (its result file goes there)"
# The player looks for data_<its own name>/ in the current directory.
cd "$work"
exec "$repo/build/player/Pelmora"
