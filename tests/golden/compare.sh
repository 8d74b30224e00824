#!/bin/bash
# Replays one scripted match headless and compares the state of every frame
# with the recorded expectation. Usage: compare.sh NAME REPLAY_BINARY RUN_DIR [--update]
# The match is NAME.keys with NAME.args, or the match recording NAME.ktl (its
# settings, seed, screen size and switches are its own).
# --update (make golden-update) writes the expectation anew instead; nothing
# in the environment can turn a comparison into a rewrite.
set -euo pipefail
name=$1 replay=$2 run=$3 update=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
if [ -e "$here/$name.ktl" ]; then
  "$replay" --kytkimet --tallenne "$here/$name.ktl" "$run" > "$out"
else
  # An .args line: SETTINGS SEED WxH FRAMES, then any options of the replay tool.
  read -r settings seed size frames opts < "$here/$name.args"
  [ "$settings" = "-" ] || settings="$here/$settings"
  # shellcheck disable=SC2086  # the options are words of their own
  "$replay" ${opts:-} "$run" "$settings" "$seed" "$size" "$frames" "$here/$name.keys" > "$out"
fi
if [ "$update" = --update ]; then
  gzip -9n < "$out" > "$here/$name.expected.gz"
  echo "wrote $here/$name.expected.gz"
  exit 0
fi
if ! zcat "$here/$name.expected.gz" | cmp -s - "$out"; then
  echo "replay $name differs from its recording; first differing frame:"
  # Show the first differing line field by field, only the fields that changed.
  line=$(cmp <(zcat "$here/$name.expected.gz") "$out" | awk '{print $NF}' || true)
  paste -d'\n' <(zcat "$here/$name.expected.gz" | sed -n "${line}p" | tr ' ' '\n') \
               <(sed -n "${line}p" "$out" | tr ' ' '\n') | paste - - | awk '$1 != $2 {print "  expected " $1 "  got " $2}' | head -20
  exit 1
fi
echo "replay $name: $(wc -l < "$out") frames as recorded"
