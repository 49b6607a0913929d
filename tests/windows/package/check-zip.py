# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""The portable zip holds everything that riflessi.exe needs beyond Windows,
and nothing from the build machine.

Walks the imports of riflessi.exe and of the Qt plugins in the zip, and of
every DLL they reach. Each import must be a DLL beside riflessi.exe in the
zip or a DLL of Windows itself, which here means one that Wine implements
(WINE_DLL_DIR). The zip must not ship a DLL of Windows, a DLL that nothing
imports, an unstripped program or a Linux file; its notices must name the Qt
files it ships.

Usage: check-zip.py ZIP WINE_DLL_DIR
"""

import os
import posixpath
import sys
import zipfile

import pefile

failures = []
# The folders where the program's Qt loads plugins, and the plugins it needs.
PLUGINS = {"platforms/qwindows.dll", "styles/qwindowsvistastyle.dll"}
NOTICES = ["LICENSE", "Qt-NOTICE.txt", "licenses/Qt/LGPL-3.0-only.txt",
           "licenses/Qt/GPL-3.0-only.txt", "licenses/Qt/copyright", "licenses/Qt/THIRD-PARTY.txt"]


def fail(message):
    failures.append(message)


def imports(pe):
    pe.parse_data_directories(directories=[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"]])
    entries = getattr(pe, "DIRECTORY_ENTRY_IMPORT", []) + getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", [])
    return [entry.dll.decode("ascii") for entry in entries]


def section_names(pe):
    """The sections' names; a long one ("/N") is at offset N of the string
    table, which follows the symbol table and stays after stripping."""
    strings = pe.FILE_HEADER.PointerToSymbolTable + 18 * pe.FILE_HEADER.NumberOfSymbols
    for section in pe.sections:
        name = section.Name.rstrip(b"\0")
        if name.startswith(b"/") and name[1:].isdigit():
            start = strings + int(name[1:])
            name = pe.__data__[start:pe.__data__.find(b"\0", start)]
        yield name.decode("ascii", "replace")


def is_stripped(pe):
    return pe.FILE_HEADER.NumberOfSymbols == 0 and not any(
        name.startswith(".debug") for name in section_names(pe))


def is_windows_dll(name, windows_dlls):
    """A DLL of Windows: one of Wine's, or an API set (api-ms-win-*), which
    the loader maps to them itself."""
    return name.lower() in windows_dlls or name.lower().startswith("api-ms-win-")


def main():
    zip_path, wine_dll_dir = sys.argv[1:3]
    windows_dlls = {name.lower() for name in os.listdir(wine_dll_dir) if name.lower().endswith(".dll")}
    if "kernel32.dll" not in windows_dlls:
        sys.exit(f"FAIL: {wine_dll_dir} holds no Wine DLLs")

    with zipfile.ZipFile(zip_path) as archive:
        files = {info.filename: archive.read(info) for info in archive.infolist() if not info.is_dir()}
    tops = {name.split("/", 1)[0] for name in files}
    if len(tops) != 1 or any("/" not in name for name in files):
        sys.exit(f"FAIL: the zip does not hold one folder: {sorted(tops)}")
    top = tops.pop()
    files = {name[len(top) + 1:]: data for name, data in files.items()}

    for name, data in files.items():
        if data.startswith(b"\x7fELF"):
            fail(f"{name} is a Linux program or library")
    for name in NOTICES:
        if name not in files:
            fail(f"no {name}")

    # The program's DLLs live beside it; Windows does not look in subfolders.
    beside = {name.lower(): name for name in files if "/" not in name and name.lower().endswith(".dll")}
    for name in sorted(beside):
        if name in windows_dlls:
            fail(f"{beside[name]} is a DLL of Windows: the system's own must be used")

    roots = ["riflessi.exe"] + sorted(PLUGINS)
    for root in roots:
        if root not in files:
            fail(f"no {root}")
    # Breadth-first through the imports, from the program and its plugins.
    reached, queue = set(), [r for r in roots if r in files]
    while queue:
        name = queue.pop(0)
        if name in reached:
            continue
        reached.add(name)
        pe = pefile.PE(data=files[name], fast_load=True)
        if pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]:
            fail(f"{name} is not an AMD64 program")
        if not is_stripped(pe):
            fail(f"{name} is not stripped")
        for dll in imports(pe):
            if dll.lower() in beside:
                queue.append(beside[dll.lower()])
            elif not is_windows_dll(dll, windows_dlls):
                fail(f"{name} imports {dll}, which is neither in the zip nor a DLL of Windows")

    for name in sorted(set(beside.values()) - reached):
        fail(f"{name} is shipped, but nothing imports it")
    other_dlls = {n for n in files if n.lower().endswith(".dll") and "/" in n} - PLUGINS
    for name in sorted(other_dlls):
        fail(f"{name} is shipped, but the program loads no such plugin")

    # The LGPL notice names every Qt file shipped.
    notice = files.get("Qt-NOTICE.txt", b"").decode("utf-8")
    for name in sorted(n for n in reached if posixpath.basename(n).lower().startswith(("qt", "qwindows"))):
        if posixpath.basename(name) not in notice:
            fail(f"Qt-NOTICE.txt does not name {name}")

    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"{os.path.basename(zip_path)} checked: {len(files)} files; "
          f"{len(reached)} programs and DLLs, every import found")


if __name__ == "__main__":
    main()
