#!/usr/bin/env bash
# Sets up what is missing, builds, and starts a program of the suite:
#   ./run.sh [FILE] [--wide]     dorimo (on FILE's canvas when a file is given)
#   ./run.sh nibwell [FILE.pen]  the pen editor
#   ./run.sh carrow              the installer (reads ./carrow.ini)
#   ./run.sh cli ARGS...         the command-line companion dorimo-cli
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup"
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build/release" -j "$(nproc)" >/dev/null

bin=$here/build/release/bin
case "${1:-}" in
  nibwell) shift; exec "$bin/nibwell" "$@" ;;
  carrow) shift; exec "$bin/carrow" "$@" ;;
  cli) shift; exec "$bin/dorimo-cli" "$@" ;;
  *) exec "$bin/dorimo" "$@" ;;
esac
