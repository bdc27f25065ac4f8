#!/usr/bin/env bash
# Sets everything up and opens Pelmora on the demo task in examples/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The player looks for data_<its own name>/ in the current directory.
cd examples
exec ../build/player/Pelmora
