# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""Every program and DLL in the portable zip takes Windows' exploit
mitigations: ASLR with high entropy and DEP.

Each .exe and .dll, read with pefile straight from the zip, must be a 64-bit
image whose DllCharacteristics have DYNAMIC_BASE, HIGH_ENTROPY_VA and
NX_COMPAT, and which keeps its base relocations (an image without them cannot
be moved, whatever DYNAMIC_BASE says). Prints each file's flags.

Usage: check-pe-flags.py ZIP
"""

import sys
import zipfile

import pefile

REQUIRED = ["IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE",
            "IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA",
            "IMAGE_DLLCHARACTERISTICS_NX_COMPAT"]


def problems(pe):
    """What is wrong with the image, one phrase each; empty when nothing is."""
    missing = []
    if pe.OPTIONAL_HEADER.Magic != pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS:
        missing.append("not PE32+ (64-bit)")
    flags = pe.OPTIONAL_HEADER.DllCharacteristics
    for name in REQUIRED:
        if not flags & pefile.DLL_CHARACTERISTICS[name]:
            missing.append("no " + name.removeprefix("IMAGE_DLLCHARACTERISTICS_"))
    relocations = pe.OPTIONAL_HEADER.DATA_DIRECTORY[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]]
    if pe.FILE_HEADER.Characteristics & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_RELOCS_STRIPPED"]:
        missing.append("relocations stripped")
    elif relocations.Size == 0:
        missing.append("no base relocations")
    return missing


def flag_names(pe):
    flags = pe.OPTIONAL_HEADER.DllCharacteristics
    names = [name.removeprefix("IMAGE_DLLCHARACTERISTICS_")
             for name, value in pefile.DLL_CHARACTERISTICS.items()
             if isinstance(name, str) and flags & value]
    return f"0x{flags:04x} {' '.join(names)}"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    failures = []
    checked = 0
    with zipfile.ZipFile(sys.argv[1]) as archive:
        for name in sorted(archive.namelist()):
            if not name.lower().endswith((".exe", ".dll")):
                continue
            try:
                pe = pefile.PE(data=archive.read(name), fast_load=True)
            except pefile.PEFormatError as error:
                failures.append(f"{name}: not a PE file ({error})")
                continue
            checked += 1
            missing = problems(pe)
            print(f"{'FAIL' if missing else 'ok  '} {name}: {flag_names(pe)}")
            if missing:
                failures.append(f"{name}: {', '.join(missing)}")
    if checked == 0:
        failures.append("no .exe or .dll in the zip")
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    print(f"{checked} files checked, {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
