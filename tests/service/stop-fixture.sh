#!/usr/bin/env bash
# Stops the service that start-fixture.sh started in the state folder $1.
dir="$1"
if [[ -s "$dir/pid" ]]; then
  kill "$(cat "$dir/pid")" 2>/dev/null || true
  for _ in $(seq 1 40); do
    kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
    sleep 0.05
  done
  kill -9 "$(cat "$dir/pid")" 2>/dev/null || true
  rm -f "$dir/pid"
fi
exit 0
