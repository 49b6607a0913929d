# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""Makes the staged program folder give the same downloads on every build:
sets every file's and folder's time to the release's time, which the
installer stores, and zips the folder with its entries in sorted order, that
time on each, fixed permissions and no extra fields (which would carry the
builder's user and group ids and access times).

The release's time is release_time.py's.

Usage: stage-dist.py SOURCE_DIR STAGE_ROOT FOLDER ZIP
  zips STAGE_ROOT/FOLDER as FOLDER/... into ZIP
"""

import os
import sys
import time
import zipfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from release_time import ZIP_EPOCH, release_time  # noqa: E402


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
