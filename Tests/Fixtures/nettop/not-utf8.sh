#!/bin/sh
printf ',bytes_in,bytes_out,\nbad\377name.12,10,10,\n'
