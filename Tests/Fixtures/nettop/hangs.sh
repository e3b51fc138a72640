#!/bin/sh
# Prints a line, then ignores the polite request to stop and keeps running.
trap '' TERM
printf ',bytes_in,bytes_out,\nslow.77,10,10,\n'
sleep 30
