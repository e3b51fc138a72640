#!/bin/sh
# Writes its arguments after the first, one a line, to the file the first one names, then
# becomes `sleep 30`, which outlasts the test, so that its descriptors can be inspected and its
# reaping watched once the test ends it.
record=$1
shift
for argument in "$@"; do printf '%s\n' "$argument"; done > "$record.tmp"
mv "$record.tmp" "$record"
exec sleep 30
