#!/usr/bin/env bash
# Starts the program from a build folder. With no hardware attached the GUI runs on
# the simulated programmer board.
set -euo pipefail
build="${1:-build}"
shift || true
if [ -x "$build/src/app/pagerprog" ]; then
  exec "$build/src/app/pagerprog" --simulate "$@"
fi
echo "pagerprog has not been built in $build" >&2
exit 1
