#!/usr/bin/env bash
# Sets up what is missing, builds, and starts a program of the suite:
#   ./run.sh [--wide]            dorimo's browser on your pictures folder
#   ./run.sh FILE [--wide]       dorimo on FILE's canvas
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
