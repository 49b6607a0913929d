# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""What Windows reads from riflessi.exe, as shipped in the portable zip:
the machine and subsystem, the version record, the icon and the manifest.

Usage: check-exe.py ZIP VERSION
VERSION is the project's (1.0.0.3); the text fields write it "1.00.0003".
"""

import struct
import sys
import xml.etree.ElementTree as ET
import zipfile

import pefile

RT_ICON = pefile.RESOURCE_TYPE["RT_ICON"]
RT_GROUP_ICON = pefile.RESOURCE_TYPE["RT_GROUP_ICON"]
RT_MANIFEST = pefile.RESOURCE_TYPE["RT_MANIFEST"]
VFT_APP = 0x1
VOS_NT_WINDOWS32 = 0x40004
ITALIAN, US_ENGLISH, UNICODE = 0x0410, 0x0409, 1200
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"

failures = []


def expect(what, actual, expected):
    if actual != expected:
        failures.append(f"{what}: {actual!r}, expected {expected!r}")


def read_exe(zip_path):
    with zipfile.ZipFile(zip_path) as archive:
        names = [n for n in archive.namelist() if n.count("/") == 1 and n.endswith("/riflessi.exe")]
        if len(names) != 1:
            sys.exit(f"FAIL: the zip has no riflessi.exe in its folder: {archive.namelist()}")
        return pefile.PE(data=archive.read(names[0]))


def translations(pe, var):
    """The (language, code page) pairs of VarFileInfo's Translation, in order.
    pefile keeps only the last pair, so the value is read from the file."""
    offset = var.get_file_offset()
    # A Var is three WORDs, the key "Translation" in UTF-16 with its NUL,
    # padding to a DWORD, then ValueLength bytes of WORD pairs.
    start = offset + ((6 + len("Translation\0") * 2 + 3) & ~3)
    words = struct.unpack_from(f"<{var.ValueLength // 2}H", pe.__data__, start)
    return list(zip(words[0::2], words[1::2]))


def check_version_record(pe, version):
    major, minor, patch, build = (int(part) for part in version.split("."))
    text = f"{major}.{minor:02d}.{build:04d}"

    fixed = pe.VS_FIXEDFILEINFO[0]
    expect("Signature", fixed.Signature, 0xFEEF04BD)
    for which in ("File", "Product"):
        expect(f"{which}VersionMS", getattr(fixed, f"{which}VersionMS"), major << 16 | minor)
        expect(f"{which}VersionLS", getattr(fixed, f"{which}VersionLS"), patch << 16 | build)
    expect("FileType", fixed.FileType, VFT_APP)
    expect("FileOS", fixed.FileOS, VOS_NT_WINDOWS32)
    expect("FileFlags (no debug, pre-release or patched build)", fixed.FileFlags & fixed.FileFlagsMask, 0)

    blocks = {info.Key: info for info in pe.FileInfo[0]}
    tables = blocks[b"StringFileInfo"].StringTable if b"StringFileInfo" in blocks else []
    expect("string tables", [t.LangID for t in tables], [b"041004B0"])
    strings = {k.decode(): v.decode("utf-8") for k, v in tables[0].entries.items()} if tables else {}
    expected = {
        "Comments": "Defeat your enemy with your own fists!",
        "CompanyName": "Riflessi",
        "FileDescription": "Riflessi",
        "FileVersion": text,
        "InternalName": "riflessi.exe",
        "LegalCopyright": "Copyright \u00a9 2026 Riflessi",
        "LegalTrademarks": "Riflessi",
        "OriginalFilename": "riflessi.exe",
        "ProductName": "Riflessi",
        "ProductVersion": text,
    }
    for key in sorted(expected.keys() | strings.keys()):
        expect(f"string {key}", strings.get(key), expected.get(key))

    variables = blocks[b"VarFileInfo"].Var if b"VarFileInfo" in blocks else []
    expect("VarFileInfo entries", [list(v.entry) for v in variables], [[b"Translation"]])
    if variables:
        expect("Translation", translations(pe, variables[0]),
               [(ITALIAN, UNICODE), (US_ENGLISH, UNICODE)])


def resources(pe, kind):
    """{id: data} of the resources of one type, the first language of each."""
    found = {}
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == kind:
            for item in entry.directory.entries:
                leaf = item.directory.entries[0].data.struct
                found[item.id if item.name is None else str(item.name)] = \
                    pe.get_data(leaf.OffsetToData, leaf.Size)
    return found


def check_icon(pe):
    groups = resources(pe, RT_GROUP_ICON)
    if not groups:
        failures.append("no icon group: Windows shows a generic icon")
        return
    # Windows shows the first group; GRPICONDIR then GRPICONDIRENTRY each
    # (width, height: 0 for 256; ...; the RT_ICON id last).
    data = next(iter(groups.values()))
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    expect("icon group type", kind, 1)
    icons = resources(pe, RT_ICON)
    sizes = []
    for index in range(count):
        width, height, *_, icon_id = struct.unpack_from("<BBBBHHIH", data, 6 + 14 * index)
        sizes.append((width or 256, height or 256))
        if icon_id not in icons:
            failures.append(f"the icon group names icon {icon_id}, which is missing")
    expect("icon sizes", sorted(sizes), [(16, 16), (32, 32), (48, 48), (256, 256)])


def check_manifest(pe, version):
    manifests = resources(pe, RT_MANIFEST)
    expect("manifest resources", list(manifests), [1])
    if 1 not in manifests:
        return
    root = ET.fromstring(manifests[1])
    ns = {
        "asm1": "urn:schemas-microsoft-com:asm.v1",
        "asm3": "urn:schemas-microsoft-com:asm.v3",
        "compat": "urn:schemas-microsoft-com:compatibility.v1",
        "ws2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
        "ws2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
    }
    identity = root.find("asm1:assemblyIdentity", ns)
    expect("assemblyIdentity version", identity.get("version") if identity is not None else None, version)
    expect("supported systems",
           [e.get("Id") for e in root.findall("compat:compatibility/compat:application/compat:supportedOS", ns)],
           [WINDOWS_10_AND_11])
    settings = "asm3:application/asm3:windowsSettings/"
    awareness = root.find(settings + "ws2016:dpiAwareness", ns)
    expect("dpiAwareness", awareness.text.strip() if awareness is not None else None, "PerMonitorV2")
    aware = root.find(settings + "ws2005:dpiAware", ns)
    expect("dpiAware", aware.text.strip() if aware is not None else None, "true/pm")
    levels = root.findall("asm3:trustInfo/asm3:security/asm3:requestedPrivileges/asm3:requestedExecutionLevel", ns)
    expect("requestedExecutionLevel", [(e.get("level"), e.get("uiAccess")) for e in levels],
           [("asInvoker", "false")])


def main():
    zip_path, version = sys.argv[1:3]
    pe = read_exe(zip_path)
    expect("machine", pe.FILE_HEADER.Machine, pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])
    expect("subsystem", pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])
    check_version_record(pe, version)
    check_icon(pe)
    check_manifest(pe, version)
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    print("riflessi.exe checked: AMD64, GUI, version record, icon, manifest")


if __name__ == "__main__":
    main()
