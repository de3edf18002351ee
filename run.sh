#!/usr/bin/env bash
# Sets up what is missing, builds the programs (no tests), and starts one of the suite:
#   ./run.sh [--wide]            dorimo's browser on your pictures folder ("\My Documents\")
#   ./run.sh FILE [--wide]       dorimo on FILE's canvas
#   ./run.sh nibwell [FILE.pen]  the pen editor
#   ./run.sh carrow              the installer (reads ./carrow.ini)
#   ./run.sh cli ARGS...         the command-line companion dorimo-cli
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup"
cmake -S "$here" -B "$here/build/programs" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDORIMO_TESTS=OFF -DDORIMO_BENCH=OFF >/dev/null
# Progress goes to standard error, so that `./run.sh cli ...` prints only the program's output.
cmake --build "$here/build/programs" -j "$(nproc)" >&2

bin=$here/build/programs/bin
case "${1:-}" in
  nibwell) shift; exec "$bin/nibwell" "$@" ;;
  carrow) shift; exec "$bin/carrow" "$@" ;;
  cli) shift; exec "$bin/dorimo-cli" "$@" ;;
esac

exec "$bin/dorimo" "$@"
