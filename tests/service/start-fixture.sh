#!/usr/bin/env bash
# Starts the stand-in service on a free loopback port for a CTest fixture.
# $1: the state folder; the port lands in $1/port, the process id in $1/pid.
set -euo pipefail
dir="$1"
mkdir -p "$dir"
rm -f "$dir/port" "$dir/pid"
here="$(cd "$(dirname "$0")" && pwd)"
setsid node "$here/server.js" --port 0 --port-file "$dir/port" --quiet </dev/null >"$dir/service.log" 2>&1 &
echo $! >"$dir/pid"
for _ in $(seq 1 200); do
  [[ -s "$dir/port" ]] && exit 0
  if ! kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
    cat "$dir/service.log" >&2
    exit 1
  fi
  sleep 0.05
done
echo "stand-in service did not start" >&2
cat "$dir/service.log" >&2
exit 1
