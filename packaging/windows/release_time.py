# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""The release's time: SOURCE_DATE_EPOCH; without it, the time of the
source's last commit; outside a git clone, the zip format's earliest date.

As a program, runs a command at that time, SOURCE_DATE_EPOCH set: the tools
that write the downloads (strip, makensis) store it in the PE headers,
whoever starts the windows-dist target (scripts/build-windows, or a test that
ctest runs without the variable).

Usage: release_time.py SOURCE_DIR COMMAND [ARG...]
"""

import os
import subprocess
import sys

# The zip format's dates start in 1980 and have no time zone: they are
# written in UTC.
ZIP_EPOCH = 315532800


def release_time(source_dir):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                             capture_output=True, text=True, check=True).stdout
        return int(out.strip())
    except (OSError, subprocess.CalledProcessError, ValueError):
        return ZIP_EPOCH


def main():
    source_dir, command = sys.argv[1], sys.argv[2:]
    os.environ["SOURCE_DATE_EPOCH"] = str(release_time(source_dir))
    os.execvp(command[0], command)


if __name__ == "__main__":
    main()
