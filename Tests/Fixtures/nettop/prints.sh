#!/bin/sh
# Answers like the per-process network tool, but only when asked with the one-shot arguments.
[ "$*" = "-P -L 1 -x -J bytes_in,bytes_out" ] || exit 64
# Plenty of noise on standard error, which nobody reads.
i=0
while [ $i -lt 2000 ]; do
  echo "diagnostic line $i of the tool, written to standard error" >&2
  i=$((i + 1))
done
printf ',bytes_in,bytes_out,\n'
printf 'mail.sync.811,1200,300,\n'
printf 'firefox-esr.4242,5000000,250000,\n'
printf 'idle.99,0,0,\n'
