# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""check-zip.py tells Windows' own DLLs from those that only Wine has.

From the real zip, makes one zip per case in which riflessi.exe imports
another DLL in place of one of its own, and runs check-zip.py on it:
- a DLL that Wine brings but a clean Windows 10 lacks (each must be in
  WINE_DLL_DIR, or the case would show nothing): check-zip.py must fail and
  name it;
- a DLL of Windows 10: check-zip.py must accept that import;
- a system function that the floor's list (windows-floor.txt) does not
  name, in place of one of riflessi.exe's: check-zip.py must fail and name
  it;
- one of riflessi.exe's functions, with a copy of the list that dates it
  after the floor (check-zip.py and the copy in a folder of their own):
  check-zip.py must fail and name it.

Usage: check-zip-rejects.py CHECK_ZIP ZIP WINE_DLL_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

import pefile

# Redistributable runtimes that Wine implements, and a clean Windows lacks.
FOREIGN = ["vcruntime140.dll", "msvcp140.dll", "d3dx9_43.dll", "xinput1_3.dll"]
WINDOWS = ["dwmapi.dll", "xinput1_4.dll"]


def with_import(exe, dll):
    """EXE with the name of its longest imported DLL that has room for DLL
    replaced by DLL."""
    pe = pefile.PE(data=exe, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
    entries = sorted(pe.DIRECTORY_ENTRY_IMPORT, key=lambda entry: len(entry.dll), reverse=True)
    entry = entries[0]
    if len(entry.dll) < len(dll):
        sys.exit(f"FAIL: riflessi.exe imports no DLL with a name as long as {dll}")
    offset = pe.get_offset_from_rva(entry.struct.Name)
    data = bytearray(exe)
    data[offset:offset + len(entry.dll)] = dll.encode("ascii").ljust(len(entry.dll), b"\0")
    return bytes(data), entry.dll.decode("ascii")


def with_function(exe, dll, old, new):
    """EXE with its import of DLL!OLD replaced by NEW, no longer than OLD."""
    pe = pefile.PE(data=exe, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
    for entry in pe.DIRECTORY_ENTRY_IMPORT:
        if entry.dll.decode("ascii").lower() != dll:
            continue
        for symbol in entry.imports:
            if symbol.name == old.encode("ascii"):
                data = bytearray(exe)
                offset = symbol.name_offset
                data[offset:offset + len(old)] = new.encode("ascii").ljust(len(old), b"\0")
                return bytes(data)
    sys.exit(f"FAIL: riflessi.exe does not import {dll}!{old}")


def run_check(check_zip, source, exe_name, exe, work):
    """check-zip.py's status and error output on SOURCE with EXE_NAME replaced by EXE."""
    path = os.path.join(work, "doctored.zip")
    with zipfile.ZipFile(source) as original, zipfile.ZipFile(path, "w") as doctored:
        for info in original.infolist():
            doctored.writestr(info, exe if info.filename == exe_name else original.read(info))
    result = subprocess.run([sys.executable, check_zip, path], capture_output=True, text=True)
    return result.returncode, result.stderr


def main():
    check_zip, zip_path, wine_dll_dir = sys.argv[1:4]
    wine_dlls = {name.lower() for name in os.listdir(wine_dll_dir)}
    with zipfile.ZipFile(zip_path) as archive:
        exe_name = next(n for n in archive.namelist() if n.endswith("/riflessi.exe"))
        exe = archive.read(exe_name)

    failures = []
    with tempfile.TemporaryDirectory() as work:
        for dll in FOREIGN + WINDOWS:
            doctored, replaced = with_import(exe, dll)
            status, errors = run_check(check_zip, zip_path, exe_name, doctored, work)
            line = f"FAIL: riflessi.exe imports {dll}, which is neither in the zip nor a DLL of Windows"
            if dll in FOREIGN:
                if dll not in wine_dlls:
                    failures.append(f"Wine has no {dll}: the case shows nothing")
                elif status == 0 or line not in errors.splitlines():
                    failures.append(f"importing {dll} (in place of {replaced}) passed the check "
                                    f"(status {status}):\n{errors}")
                else:
                    print(f"{dll} in place of {replaced}: rejected, status {status}")
            elif line in errors.splitlines():
                failures.append(f"importing {dll}, a DLL of Windows 10, was rejected:\n{errors}")
            else:
                print(f"{dll} in place of {replaced}: accepted as Windows' own")

        # The floor, by function.
        function = "CreateMutexW"
        unknown = "CreateMutexQ"
        status, errors = run_check(check_zip, zip_path, exe_name,
                                   with_function(exe, "kernel32.dll", function, unknown), work)
        line = f"FAIL: riflessi.exe imports KERNEL32.dll!{unknown}, which windows-floor.txt does not list"
        if status == 0 or line.lower() not in errors.lower().splitlines():
            failures.append(f"importing kernel32!{unknown} passed the check (status {status}):\n{errors}")
        else:
            print(f"kernel32!{unknown} in place of {function}: rejected, status {status}")
        later = os.path.join(work, "later")
        os.mkdir(later)
        shutil.copy(check_zip, later)
        with open(os.path.join(os.path.dirname(check_zip), "windows-floor.txt"), encoding="utf-8") as source, \
                open(os.path.join(later, "windows-floor.txt"), "w", encoding="utf-8") as copy:
            for entry in source:
                words = entry.split()
                if len(words) == 3 and words[0] == "kernel32.dll" and words[1] == function:
                    entry = f"kernel32.dll {function} 1903\n"
                copy.write(entry)
        status, errors = run_check(os.path.join(later, os.path.basename(check_zip)), zip_path,
                                   exe_name, exe, work)
        if status == 0 or f"!{function}, which Windows 1903 introduced" not in errors:
            failures.append(f"kernel32!{function} dated 1903 passed the check (status {status}):\n{errors}")
        else:
            print(f"kernel32!{function} dated 1903: rejected, status {status}")

    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
