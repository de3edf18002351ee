#!/usr/bin/env bash
# Sets up what is missing, builds the programs (no tests), and starts one of the suite:
#   ./run.sh [--wide]            dorimo's browser on your pictures folder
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

# Without a file and without a root of your own, the browser shows your pictures: "\" is a
# private root whose "My Documents" (the folder registered at first) is your pictures folder.
with_file=no
for argument in "$@"; do
  case "$argument" in -*) ;; *) with_file=yes ;; esac
done
if [ "$with_file" = no ] && [ -z "${DORIMO_ROOT:-}" ]; then
  pictures=$(xdg-user-dir PICTURES 2>/dev/null || true)
  if [ -z "$pictures" ] || [ "$pictures" = "$HOME" ]; then pictures=$HOME/Pictures; fi
  root=${XDG_DATA_HOME:-$HOME/.local/share}/dorimo/root
  mkdir -p "$root"
  [ -e "$root/My Documents" ] || [ -L "$root/My Documents" ] || ln -s "$pictures" "$root/My Documents"
  exec "$bin/dorimo" --root "$root" "$@"
fi
exec "$bin/dorimo" "$@"
