# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""Makes the staged program folder give the same downloads on every build:
sets every file's and folder's time to the release's time, which the
installer stores, and zips the folder with its entries in sorted order, that
time on each, fixed permissions and no extra fields (which would carry the
builder's user and group ids and access times).

The release's time is SOURCE_DATE_EPOCH; without it, the time of the source's
last commit; outside a git clone, the zip format's earliest date.

Usage: stage-dist.py SOURCE_DIR STAGE_ROOT FOLDER ZIP
  zips STAGE_ROOT/FOLDER as FOLDER/... into ZIP
"""

import os
import subprocess
import sys
import time
import zipfile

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
    source_dir, stage_root, folder, zip_path = sys.argv[1:5]
    epoch = release_time(source_dir)
    top = os.path.join(stage_root, folder)
    if not os.path.isdir(top):
        sys.exit(f"stage-dist.py: {top} is not a folder")

    entries = []  # (name in the zip, path, is a folder)
    for parent, folders, files in os.walk(top):
        relative = os.path.relpath(parent, stage_root).replace(os.sep, "/")
        entries.append((relative + "/", parent, True))
        for name in files:
            entries.append((f"{relative}/{name}", os.path.join(parent, name), False))
    # Sorted by the names' code points, whatever the locale.
    entries.sort(key=lambda entry: entry[0])

    for _, path, _ in entries:
        os.utime(path, (epoch, epoch), follow_symlinks=False)

    date_time = time.gmtime(max(epoch, ZIP_EPOCH))[:6]
    with zipfile.ZipFile(zip_path, "w") as archive:
        for name, path, is_folder in entries:
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = 3  # Unix, so that the modes below are read
            if is_folder:
                info.external_attr = (0o40755 << 16) | 0x10  # and MS-DOS's folder bit
                archive.writestr(info, b"")
            else:
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as f:
                    archive.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
