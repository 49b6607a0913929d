# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""Writes the release's bill of materials, an SPDX 2.3 document in JSON: what
each download holds and under which licences.

Packages:
  - the source tar and the game built from it (our licence);
  - the Debian packages (one for each architecture), the portable zip and
    the installer, with the files of each .deb and of the zip and their
    digests;
  - Qt as built for Windows, from Debian's qt6-base source at the version the
    Qt cache records (source.txt), with that source's files, and every
    third-party part that Qt's attribution files shipped in the zip credit;
  - the compiler's runtime DLLs, by the Debian package each came from.
Relationships: the document DESCRIBES the files of the release; the zip and
the installer CONTAIN the game, Qt and the runtime; Qt CONTAINS its parts;
the game and Qt are GENERATED_FROM their sources, and each program and DLL
in the downloads from its package.

Everything is taken from the release's own files and the Qt cache, and the
document's time is the release's: the same release gives the same bytes.

Usage: spdx.py --version V --commit C --epoch SECONDS --source TAR --deb DEB [--deb DEB...]
               --zip ZIP --setup EXE --qt QT_PREFIX --runtime RECORD --output JSON
"""

import argparse
import hashlib
import io
import json
import os
import posixpath
import re
import subprocess
import sys
import tarfile
import time
import zipfile

from license_expression import get_spdx_licensing

# The compiler's runtime DLLs and their licences, as the Debian copyright
# files of their packages state them (licenses/runtime/ in the zip).
RUNTIME_LICENSES = {
    # GCC's runtime libraries: the GPL with the GCC Runtime Library Exception.
    "libstdc++-6.dll": "GPL-3.0-or-later WITH GCC-exception-3.1",
    "libgcc_s_seh-1.dll": "GPL-3.0-or-later WITH GCC-exception-3.1",
    # MinGW-w64's winpthreads: the Expat (MIT) licence, a header under
    # BSD-3-Clause and two files in the public domain.
    "libwinpthread-1.dll": "MIT AND BSD-3-Clause AND LicenseRef-public-domain",
}

# Qt's own licence as its sources state it, the commercial one left out; the
# DLLs are shipped under the LGPL (Qt-NOTICE.txt).
QT_DECLARED = "LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only"
QT_CONCLUDED = "LGPL-3.0-only"

BUNDLED = ("The licences of the game, of Qt and of the compiler's runtime; the third-party parts "
           "built into Qt's DLLs add theirs (the packages that Qt CONTAINS).")

EXTRACTED = {
    "LicenseRef-public-domain": (
        "Public domain",
        "The authors put this code in the public domain; no licence applies.",
    ),
}

licensing = get_spdx_licensing()


def digests(data):
    return [
        {"algorithm": "SHA1", "checksumValue": hashlib.sha1(data).hexdigest()},
        {"algorithm": "SHA256", "checksumValue": hashlib.sha256(data).hexdigest()},
    ]


def file_digests(path):
    with open(path, "rb") as f:
        return digests(f.read())


def spdx_id(*parts):
    """An SPDX identifier from free text: letters, digits, '.' and '-'."""
    text = "-".join(parts)
    return "SPDXRef-" + re.sub(r"[^A-Za-z0-9.]+", "-", text).strip("-")


def verification_code(files):
    sha1s = sorted(next(c["checksumValue"] for c in f["checksums"] if c["algorithm"] == "SHA1")
                   for f in files)
    return {"packageVerificationCodeValue": hashlib.sha1("".join(sha1s).encode()).hexdigest()}


def normalized(expression, what):
    """Qt's attribution files write some expressions loosely ("FTL or
    GPL-2.0"): the SPDX form, or None when it is no SPDX expression."""
    try:
        info = licensing.validate(expression, strict=True)
    except Exception:  # the library raises on some malformed expressions
        return None
    if info.errors:
        return None
    return info.normalized_expression


def conjunction(expressions):
    """EXPRESSIONS all at once: joined with AND, each compound one in
    parentheses."""
    expressions = list(dict.fromkeys(expressions))
    if len(expressions) == 1:
        return expressions[0]
    return " AND ".join(f"({e})" if re.search(" (AND|OR) ", e) else e for e in expressions)


def zip_files(path):
    with zipfile.ZipFile(path) as archive:
        return sorted((info.filename, archive.read(info))
                      for info in archive.infolist() if not info.is_dir())


def deb_files(path):
    data = subprocess.run(["dpkg-deb", "--fsys-tarfile", path], capture_output=True, check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        return sorted((posixpath.normpath(member.name), archive.extractfile(member).read())
                      for member in archive.getmembers() if member.isfile())


class Document:
    def __init__(self):
        self.packages = []
        self.files = []
        self.relationships = []
        self.refs = set()

    def package(self, ident, name, version, licence, declared=None, **fields):
        package = {
            "SPDXID": ident,
            "name": name,
            "versionInfo": version,
            "downloadLocation": fields.pop("downloadLocation", "NOASSERTION"),
            "filesAnalyzed": False,
            "licenseConcluded": licence,
            "licenseDeclared": declared or licence,
            "copyrightText": fields.pop("copyrightText", "NOASSERTION"),
        }
        package.update(fields)
        self.packages.append(package)
        self.note_refs(licence, declared)
        return package

    def add_files(self, package, prefix, entries, licence_of):
        """Lists ENTRIES, (name, bytes) pairs, as the files of PACKAGE."""
        files = []
        for name, data in entries:
            entry = {
                "SPDXID": spdx_id("File", prefix, name),
                "fileName": "./" + name,
                "checksums": digests(data),
                "licenseConcluded": licence_of(name) or "NOASSERTION",
                "copyrightText": "NOASSERTION",
            }
            self.note_refs(entry["licenseConcluded"])
            files.append(entry)
        package["filesAnalyzed"] = True
        package["hasFiles"] = [f["SPDXID"] for f in files]
        package["packageVerificationCode"] = verification_code(files)
        self.files.extend(files)
        return files

    def relate(self, element, kind, related):
        self.relationships.append({"spdxElementId": element, "relationshipType": kind,
                                   "relatedSpdxElement": related})

    def note_refs(self, *expressions):
        for expression in filter(None, expressions):
            self.refs.update(re.findall(r"LicenseRef-[A-Za-z0-9.-]+", expression))


def main():
    parser = argparse.ArgumentParser()
    for option in ("version", "commit", "epoch", "source", "zip", "setup", "qt", "runtime", "output"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--deb", required=True, action="append")
    args = parser.parse_args()

    doc = Document()
    name = f"riflessi-{args.version}"
    created = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(int(args.epoch)))

    # The game: its source and the program built from it, under our licence.
    with tarfile.open(args.source) as source:
        licence_text = source.extractfile(f"{name}/LICENSE").read().decode()
    copyright_line = next(line for line in licence_text.splitlines() if line.startswith("Copyright"))
    if not licence_text.startswith("MIT License"):
        sys.exit("spdx.py: LICENSE is not the MIT licence: update the game's licence here")
    source_pkg = doc.package(
        "SPDXRef-Package-riflessi-source", "riflessi", args.version, "MIT",
        copyrightText=copyright_line, packageFileName=os.path.basename(args.source),
        checksums=file_digests(args.source), primaryPackagePurpose="SOURCE",
        supplier="Organization: Riflessi", sourceInfo=f"git commit {args.commit}")
    game = doc.package(
        "SPDXRef-Package-riflessi", "riflessi", args.version, "MIT",
        copyrightText=copyright_line, primaryPackagePurpose="APPLICATION",
        supplier="Organization: Riflessi",
        comment="The game's own code: riflessi.exe in the Windows downloads, "
                "/usr/games/riflessi in the Debian package.")
    doc.relate(game["SPDXID"], "GENERATED_FROM", source_pkg["SPDXID"])

    # Qt for Windows: the source the cache records, and the parts that the
    # attribution files shipped in the zip credit.
    record = {}
    with open(os.path.join(args.qt, "source.txt"), encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("=")
            record[key] = value
    qt_version = record["version"]
    qt_source = doc.package(
        "SPDXRef-Package-qt6-base-source", record["package"], qt_version, QT_CONCLUDED, QT_DECLARED,
        primaryPackagePurpose="SOURCE", supplier="Organization: Debian",
        externalRefs=[{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                       "referenceLocator": f"pkg:deb/debian/{record['package']}@"
                                           f"{qt_version.replace('+', '%2B')}?arch=source"}],
        comment="Debian's source package of Qt, shipped in this release.")
    source_dir = os.path.join(args.qt, "source")
    doc.add_files(qt_source, "qt-source",
                  [(record[key], open(os.path.join(source_dir, record[key]), "rb").read())
                   for key in ("dsc", "orig", "debian")],
                  lambda _: None)
    qt = doc.package(
        "SPDXRef-Package-qt6-base", "Qt", qt_version, QT_CONCLUDED, QT_DECLARED,
        primaryPackagePurpose="LIBRARY", supplier="Organization: Debian",
        originator="Organization: The Qt Company Ltd.",
        copyrightText="Copyright (C) The Qt Company Ltd. and other contributors",
        sourceInfo=f"Built for Windows by scripts/build-windows-qt from Debian's source package "
                   f"{record['package']} {qt_version}, upstream Qt {record['upstream_version']}, "
                   f"whose tarball {record['orig']} has the SHA-256 {record['orig_sha256']}.")
    doc.relate(qt["SPDXID"], "GENERATED_FROM", qt_source["SPDXID"])

    zip_entries = zip_files(args.zip)
    top = zip_entries[0][0].split("/", 1)[0]
    shipped = {entry[0][len(top) + 1:]: entry[1] for entry in zip_entries}
    attributions = sorted(path for path in shipped
                          if path.startswith("licenses/Qt/") and path.endswith("/qt_attribution.json"))
    if not attributions:
        sys.exit("spdx.py: the zip holds none of Qt's attribution files")
    seen_parts = set()
    for path in attributions:
        entries = json.loads(shipped[path].decode("utf-8"), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            if spdx_id("Package", "qt", entry["Id"]) in seen_parts:
                continue
            seen_parts.add(spdx_id("Package", "qt", entry["Id"]))
            given = entry.get("LicenseId") or ""
            licence = normalized(given, path) if given else None
            extra = {}
            if licence and licence != given:
                extra["licenseComments"] = f"Qt's attribution file gives the licence as \"{given}\"."
            if licence is None:
                # No SPDX expression: the text is in the licence files Qt names.
                ref = spdx_id("Qt", entry["Id"]).replace("SPDXRef-", "LicenseRef-")
                files = entry.get("LicenseFiles") or [entry.get("LicenseFile")]
                texts = []
                for file in filter(None, files):
                    shipped_path = posixpath.normpath(posixpath.join(posixpath.dirname(path), file))
                    texts.append(shipped[shipped_path].decode("utf-8", "replace"))
                EXTRACTED[ref] = (entry.get("License") or entry["Name"],
                                  "\n\n".join(texts) or entry.get("License", ""))
                licence = ref
                extra["licenseComments"] = f"Qt's attribution file gives the licence as \"{entry.get('License')}\"."
            version = entry.get("Version")
            if not version:
                version = f"as bundled in {record['package']} {qt_version}"
                extra["comment"] = "Qt's attribution file gives no version."
            if entry.get("DownloadLocation", "").startswith(("http://", "https://")):
                extra["downloadLocation"] = entry["DownloadLocation"]
            part = doc.package(
                spdx_id("Package", "qt", entry["Id"]), entry["Name"], version, licence,
                copyrightText=entry.get("Copyright") or "NOASSERTION",
                primaryPackagePurpose="LIBRARY", summary=entry.get("QtUsage", "")[:200] or entry["Name"],
                sourceInfo=f"Bundled in Qt's source; credited in {path[len('licenses/Qt/'):]}", **extra)
            doc.relate(qt["SPDXID"], "CONTAINS", part["SPDXID"])

    # The compiler's runtime, by Debian package.
    runtime = {}
    with open(args.runtime, encoding="utf-8") as f:
        for line in f:
            if line.strip():
                dll, package, version = line.split()
                runtime[dll] = (package, version)
    runtime_packages = {}
    for dll, (package, version) in sorted(runtime.items()):
        if dll not in RUNTIME_LICENSES:
            sys.exit(f"spdx.py: no licence known for the runtime DLL {dll} ({package}): add it")
        ident = spdx_id("Package", package)
        if ident not in runtime_packages:
            licence = conjunction(sorted({RUNTIME_LICENSES[d] for d, (p, _) in runtime.items() if p == package}))
            runtime_packages[ident] = doc.package(
                ident, package, version, licence, primaryPackagePurpose="LIBRARY",
                supplier="Organization: Debian",
                externalRefs=[{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                               "referenceLocator": f"pkg:deb/debian/{package}@"
                                                   f"{version.replace('+', '%2B')}?arch=all"}],
                comment="The compiler's runtime: " + ", ".join(sorted(d for d, (p, _) in runtime.items()
                                                                     if p == package)))

    # Which package each program and DLL of the downloads comes from.
    def origin(path):
        base = posixpath.basename(path)
        if path in (f"{top}/riflessi.exe", "usr/games/riflessi"):
            return game
        if base in runtime:
            return runtime_packages[spdx_id("Package", runtime[base][0])]
        if base.lower().endswith(".dll"):
            return qt
        return None

    def licence_of(path):
        package = origin(path)
        return package["licenseConcluded"] if package else None

    contained = [game, qt] + list(runtime_packages.values())
    whole = conjunction(p["licenseConcluded"] for p in contained)

    zip_pkg = doc.package(
        "SPDXRef-Package-win64-zip", "riflessi-win64-zip", args.version, whole,
        packageFileName=os.path.basename(args.zip), checksums=file_digests(args.zip),
        primaryPackagePurpose="ARCHIVE", supplier="Organization: Riflessi",
        comment="The portable Windows folder.", licenseComments=BUNDLED)
    zip_listed = doc.add_files(zip_pkg, "zip", zip_entries, licence_of)
    setup = doc.package(
        "SPDXRef-Package-win64-setup", "riflessi-win64-setup", args.version, whole,
        packageFileName=os.path.basename(args.setup), checksums=file_digests(args.setup),
        primaryPackagePurpose="INSTALL", supplier="Organization: Riflessi",
        comment="The Windows installer: it installs the files of the zip's folder, and its uninstaller.",
        licenseComments=BUNDLED)
    for package in (zip_pkg, setup):
        for part in contained:
            doc.relate(package["SPDXID"], "CONTAINS", part["SPDXID"])
    for entry in zip_listed:
        doc.relate(setup["SPDXID"], "CONTAINS", entry["SPDXID"])

    # A Debian package for each architecture: the first keeps the plain
    # names, the others carry their architecture in theirs.
    debs = []
    deb_listed = []
    for path in args.deb:
        arch = subprocess.run(["dpkg-deb", "--field", path, "Architecture"], capture_output=True,
                              check=True, text=True).stdout.strip()
        suffix = f"-{arch}" if debs else ""
        deb = doc.package(
            f"SPDXRef-Package-deb{suffix}", f"riflessi-deb{suffix}", args.version, "MIT",
            packageFileName=os.path.basename(path), checksums=file_digests(path),
            primaryPackagePurpose="INSTALL", supplier="Organization: Riflessi",
            comment=f"The Debian package for {arch}; its dependencies come from Debian.")
        deb_listed += doc.add_files(deb, f"deb{suffix}", deb_files(path), licence_of)
        doc.relate(deb["SPDXID"], "CONTAINS", game["SPDXID"])
        debs.append(deb)

    for entry in zip_listed + deb_listed:
        package = origin(entry["fileName"][2:])
        if package:
            doc.relate(entry["SPDXID"], "GENERATED_FROM", package["SPDXID"])
    for package in (source_pkg, *debs, zip_pkg, setup, qt_source):
        doc.relate("SPDXRef-DOCUMENT", "DESCRIBES", package["SPDXID"])

    document = {
        "spdxVersion": "SPDX-2.3",
        "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT",
        "name": name,
        "documentNamespace": f"https://riflessi.it/spdx/{name}-{args.commit}",
        "creationInfo": {
            "created": created,
            "creators": ["Organization: Riflessi", "Tool: riflessi-release-spdx"],
        },
        "packages": doc.packages,
        "files": doc.files,
        "relationships": doc.relationships,
        "hasExtractedLicensingInfos": [
            {"licenseId": ref, "name": EXTRACTED[ref][0], "extractedText": EXTRACTED[ref][1]}
            for ref in sorted(doc.refs)
        ],
    }
    with open(args.output, "w", encoding="utf-8") as f:
        json.dump(document, f, indent=2, ensure_ascii=False, sort_keys=False)
        f.write("\n")


if __name__ == "__main__":
    main()
