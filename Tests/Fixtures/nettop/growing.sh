#!/bin/sh
# Each run adds 3000 received and 600 sent bytes for one process; the run count lives in the file
# named by VEXO_FAKE_NETTOP_STATE.
state=${VEXO_FAKE_NETTOP_STATE:?}
runs=$(cat "$state" 2>/dev/null || echo 0)
runs=$((runs + 1))
echo "$runs" > "$state"
printf ',bytes_in,bytes_out,\n'
printf 'curl.4000,%d,%d,\n' $((runs * 3000)) $((runs * 600))
