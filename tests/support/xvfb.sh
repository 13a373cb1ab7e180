#!/bin/sh
# Runs a command on a private X server and exits with the command's status:
#   xvfb.sh WxHxDEPTH COMMAND [ARG...]
# Tests run many of these at once. The display is claimed by Xvfb itself (its lock file), trying the
# next number when one is taken, and a failure to clean up afterwards never changes the status.
set -u
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/xvfb.XXXXXX") || exit 1
auth="$dir/auth"
pid=
finish() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

cookie=$(mcookie)
n=$(( ($$ % 400) + 100 ))
tries=0
while :; do
  tries=$((tries + 1))
  if [ "$tries" -gt 50 ]; then
    echo "xvfb.sh: no X display could be started" >&2
    cat "$dir/log" >&2 2>/dev/null
    exit 1
  fi
  : > "$auth"
  xauth -q -f "$auth" add ":$n" . "$cookie" 2>/dev/null
  rm -f "$dir/ready"
  Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -auth "$auth" -displayfd 3 3>"$dir/ready" 2>"$dir/log" &
  pid=$!
  # Ready once it has written its display number; gone if the display was taken.
  waited=0
  while [ ! -s "$dir/ready" ] && kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 1000 ]; do
    sleep 0.01
    waited=$((waited + 1))
  done
  [ -s "$dir/ready" ] && break
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
  n=$((n + 1))
done

DISPLAY=":$n" XAUTHORITY="$auth" "$@"
status=$?
exit "$status"
