#!/bin/sh
# hideout --notify-due on a private session bus with a fake notification service: after a run has
# scheduled the reminders and the clock has moved a day on, one reminder is shown, and a second
# call at the same time shows none.  Usage: notify_due_test.sh HIDEOUT FAKE_SERVICE SCRATCH_DIR
set -eu
game=$1 fake=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir"
trap 'rm -rf "$dir"' EXIT
"$game" --headless --quiet --frames 400 --seed 1 --prefs "$dir/p.db" --events "$dir/e.db"
"$fake" --serve 1 > "$dir/shown" &
fake_pid=$!
i=0
until grep -q READY "$dir/shown" 2>/dev/null; do
  i=$((i + 1)); [ $i -lt 100 ] || { echo "the fake service did not start"; exit 1; }
  sleep 0.05
done
HIDEOUT_CLOCK_OFFSET=86400 "$game" --notify-due --prefs "$dir/p.db" 2> "$dir/log"
wait $fake_pid || { echo "the fake service saw no reminder"; cat "$dir/log"; exit 1; }
grep -q '^Hideout|' "$dir/shown" || { echo "no reminder titled Hideout:"; cat "$dir/shown"; exit 1; }
grep -q '1 shown' "$dir/log" || { cat "$dir/log"; exit 1; }
HIDEOUT_CLOCK_OFFSET=86400 "$game" --notify-due --prefs "$dir/p.db" 2> "$dir/log2"
grep -q '0 reminders fell due' "$dir/log2" || { echo "the second call showed again:"; cat "$dir/log2"; exit 1; }
echo "one reminder shown"
