#!/usr/bin/env python3
"""pipe_watch.py PIPE LOG: until it is ended, looks every few milliseconds whether anyone holds the
named pipe PIPE open for reading, by opening it for writing without waiting. Each time it finds a
reader it writes a line to LOG and lets go at once, so that the reader gets an end of file instead
of waiting for a writer for ever."""
import errno
import os
import sys
import time

pipe, log = sys.argv[1], sys.argv[2]
while True:
    try:
        fd = os.open(pipe, os.O_WRONLY | os.O_NONBLOCK)
    except OSError as error:
        if error.errno != errno.ENXIO:
            raise
    else:
        os.close(fd)
        with open(log, "a", encoding="utf-8") as out:
            out.write("opened\n")
    time.sleep(0.005)
