#!/bin/sh
printf ',bytes_in,bytes_out,\nbroken.5,10,10,\n'
exit 3
