# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""The portable zip holds everything that riflessi.exe needs beyond Windows,
and nothing from the build machine.

Walks the imports of riflessi.exe and of the Qt plugins in the zip, and of
every DLL they reach. Each import must be a DLL beside riflessi.exe in the
zip or a DLL of Windows itself: one that a clean Windows 10 has
(WINDOWS_DLLS), not merely one that Wine implements, since Wine also brings
redistributable runtimes (vcruntime140, msvcp140, d3dx9_*, xinput1_3) that a
clean Windows lacks. The zip must not ship a DLL of Windows, a DLL that
nothing imports, an unstripped program or a Linux file; its notices must name
the Qt files it ships, and the runtime's copyright files must refer to licence
texts in the zip, not to a Debian system's.

Every function imported from a DLL of Windows must be in the floor's list
(windows-floor.txt, beside this file), introduced by Windows 10 version 1809
or earlier: the oldest Windows the game runs on.

Usage: check-zip.py ZIP
"""

import os
import posixpath
import re
import sys
import zipfile

import pefile

# DLLs in System32 of every clean Windows 10, version 1507 and later, in every
# edition: the Win32 API's own, DirectX's core and the common controls. Not
# Media Foundation's (mf*.dll, evr.dll), which the N editions lack, and none
# of the redistributable runtimes that programs install for themselves.
WINDOWS_DLLS = frozenset("""
    advapi32 authz bcrypt cabinet cfgmgr32 comctl32 comdlg32 crypt32 cryptbase
    d2d1 d3d10 d3d10_1 d3d10core d3d11 d3d12 d3d9 d3dcompiler_47 dbghelp dcomp
    dinput8 dnsapi dsound dwmapi dwrite dxgi dxva2 gdi32 gdiplus glu32 hid imm32
    iphlpapi kernel32 kernelbase ksuser mpr msacm32 msasn1 mscms msimg32
    msvcp_win msvcrt mswsock ncrypt netapi32 normaliz ntdll ole32 oleacc oleaut32
    opengl32 powrprof propsys psapi rpcrt4 secur32 setupapi shcore shell32
    shlwapi sspicli ucrtbase urlmon user32 userenv usp10 uxtheme version winhttp
    wininet winmm wintrust wldap32 ws2_32 wtsapi32 xinput1_4 xinput9_1_0 xmllite
""".split())
# The same, by file name as an import table gives it.
WINDOWS_DLL_NAMES = frozenset(f"{name}.dll" for name in WINDOWS_DLLS) | {"winspool.drv"}
DEBIAN_LICENSES = "/usr/share/common-licenses/"

failures = []
# The folders where the program's Qt loads plugins, and the plugins it needs.
PLUGINS = {"platforms/qwindows.dll", "styles/qwindowsvistastyle.dll"}
NOTICES = ["LICENSE", "Qt-NOTICE.txt", "licenses/Qt/LGPL-3.0-only.txt",
           "licenses/Qt/GPL-3.0-only.txt", "licenses/Qt/copyright", "licenses/Qt/THIRD-PARTY.txt"]


def fail(message):
    failures.append(message)


# The floor's releases, in order, and the floor itself.
RELEASES = ["xp", "vista", "7", "8", "8.1", "1507", "1511", "1607", "1703", "1709", "1803", "1809",
            "1903", "1909", "2004", "20h2", "21h1", "21h2", "22h2"]
FLOOR = "1809"


def read_floor():
    """{(dll, function): release} from windows-floor.txt."""
    floor = {}
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "windows-floor.txt")
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            words = line.split()
            if len(words) != 3 or words[2] not in RELEASES:
                sys.exit(f"FAIL: windows-floor.txt:{number}: not 'DLL FUNCTION RELEASE': {line}")
            floor[(words[0].lower(), words[1])] = words[2]
    return floor


def imported_functions(pe):
    """(dll, function) for each import; an import by ordinal as "#N"."""
    entries = getattr(pe, "DIRECTORY_ENTRY_IMPORT", []) + getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", [])
    for entry in entries:
        for symbol in entry.imports:
            name = symbol.name.decode("ascii") if symbol.name else f"#{symbol.ordinal}"
            yield entry.dll.decode("ascii"), name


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


def is_windows_dll(name):
    """A DLL of Windows: one of WINDOWS_DLLS, or an API set (api-ms-win-*,
    ext-ms-win-*), which the loader maps to them itself."""
    return name.lower() in WINDOWS_DLL_NAMES or name.lower().startswith(("api-ms-win-", "ext-ms-win-"))


def check_runtime_licenses(files):
    """The runtime's copyright files refer to licence texts by their place in
    the program's folder (licenses\\runtime\\common-licenses\\NAME), and each
    such text is in the zip."""
    copyrights = sorted(n for n in files if n.startswith("licenses/runtime/") and n.endswith("/copyright"))
    if not copyrights:
        fail("no copyright file of the compiler's runtime in licenses/runtime/")
    for name in copyrights:
        text = files[name].decode("utf-8", "replace")
        if DEBIAN_LICENSES in text:
            fail(f"{name} refers to {DEBIAN_LICENSES}, which Windows does not have")
        for path in sorted(set(re.findall(r"licenses\\runtime\\common-licenses\\[A-Za-z0-9+-]+(?:\.[0-9]+)*", text))):
            if path.replace("\\", "/") not in files:
                fail(f"{name} refers to {path}, which the zip does not hold")


def main():
    zip_path = sys.argv[1]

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
        if is_windows_dll(name):
            fail(f"{beside[name]} is a DLL of Windows: the system's own must be used")

    floor = read_floor()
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
            elif not is_windows_dll(dll):
                fail(f"{name} imports {dll}, which is neither in the zip nor a DLL of Windows")
        for dll, function in imported_functions(pe):
            if dll.lower() in beside:
                continue
            release = floor.get((dll.lower(), function))
            if release is None:
                fail(f"{name} imports {dll}!{function}, which windows-floor.txt does not list")
            elif RELEASES.index(release) > RELEASES.index(FLOOR):
                fail(f"{name} imports {dll}!{function}, which Windows {release} introduced, "
                     f"after the floor, Windows 10 {FLOOR}")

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

    check_runtime_licenses(files)

    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"{os.path.basename(zip_path)} checked: {len(files)} files; "
          f"{len(reached)} programs and DLLs, every import found, and every system function "
          f"in Windows 10 {FLOOR}")


if __name__ == "__main__":
    main()
