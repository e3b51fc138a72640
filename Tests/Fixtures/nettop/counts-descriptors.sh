#!/bin/sh
# Fails when it was handed any descriptor beyond standard input, output and error.
self=$(readlink -f "$0")
for fd in /proc/$$/fd/*; do
  n=${fd##*/}
  [ "$n" -le 2 ] && continue
  [ -e "$fd" ] || continue
  # The shell's own descriptor for reading this script is allowed.
  [ "$(readlink "$fd")" = "$self" ] && continue
  exit 1
done
printf 'clean.1,1,1,\n'
