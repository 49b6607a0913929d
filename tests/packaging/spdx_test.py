# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""The release's bill of materials on a small release made here: spdx.py
describes it, check-spdx.py accepts the document, and each fault that the
check is there for, made in the document or in the release, is caught.

Usage: spdx_test.py RELEASE_TOOLS_DIR (packaging/release)
"""

import hashlib
import io
import json
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile

TOOLS = None
VERSION = "1.0.0.3"
TOP = f"riflessi-{VERSION}-win64"

ATTRIBUTIONS = {
    # An SPDX expression as Qt writes it: lower-case "or", a deprecated id.
    "src/3rdparty/freetype/qt_attribution.json": [
        {"Id": "freetype", "Name": "Freetype 2", "Version": "2.12.1", "LicenseId": "FTL or GPL-2.0",
         "License": "Freetype Project License or GPL v2", "LicenseFile": "LICENSE.txt",
         "Copyright": "Copyright (C) 1996-2022 by David Turner, Robert Wilhelm, and Werner Lemberg."}],
    # No SPDX id, no version: a LicenseRef with the licence file's text.
    "src/3rdparty/icc/qt_attribution.json": {
        "Id": "icc-sRGB-color-profile", "Name": "sRGB color profile icc file", "LicenseId": "ICC License",
        "License": "International Color Consortium License", "LicenseFile": "LICENSE.txt",
        "Copyright": "Copyright International Color Consortium, 2015"},
}


def make_release(folder):
    """A release folder with every input of spdx.py, and a Qt prefix."""
    dist = os.path.join(folder, "dist")
    qt = os.path.join(folder, "qt")
    os.makedirs(os.path.join(qt, "source"))
    os.makedirs(dist)

    def write(path, data):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    for name, data in (("qt6-base_6.4.2+dfsg-10.dsc", b"dsc"), ("qt6-base_6.4.2+dfsg.orig.tar.xz", b"orig"),
                       ("qt6-base_6.4.2+dfsg-10.debian.tar.xz", b"debian")):
        write(os.path.join(qt, "source", name), data)
        write(os.path.join(dist, name), data)
    write(os.path.join(qt, "source.txt"), (
        "package=qt6-base\nversion=6.4.2+dfsg-10\nupstream_version=6.4.2\n"
        "orig=qt6-base_6.4.2+dfsg.orig.tar.xz\norig_sha256=00\n"
        "dsc=qt6-base_6.4.2+dfsg-10.dsc\ndebian=qt6-base_6.4.2+dfsg-10.debian.tar.xz\n"
        "source_date_epoch=1\n").encode())

    licence = b"MIT License\n\nCopyright (c) 2026 Riflessi\n"
    with tarfile.open(os.path.join(dist, f"riflessi-{VERSION}.tar.xz"), "w:xz") as tar:
        info = tarfile.TarInfo(f"riflessi-{VERSION}/LICENSE")
        info.size = len(licence)
        tar.addfile(info, io.BytesIO(licence))

    files = {"riflessi.exe": b"MZ game", "Qt6Core.dll": b"MZ qt", "libstdc++-6.dll": b"MZ runtime",
             "LICENSE": licence, "licenses/Qt/src/3rdparty/freetype/LICENSE.txt": b"FTL text",
             "licenses/Qt/src/3rdparty/icc/LICENSE.txt": b"ICC text"}
    for path, entries in ATTRIBUTIONS.items():
        files["licenses/Qt/" + path] = json.dumps(entries).encode()
    with zipfile.ZipFile(os.path.join(dist, f"{TOP}.zip"), "w") as archive:
        for name, data in sorted(files.items()):
            archive.writestr(f"{TOP}/{name}", data)
    write(os.path.join(dist, f"riflessi-{VERSION}-setup.exe"), b"MZ installer")

    # A package for each architecture, each with its own program.
    for arch in ("amd64", "arm64"):
        tree = os.path.join(folder, f"deb-{arch}")
        write(os.path.join(tree, "usr/games/riflessi"), f"\x7fELF {arch} game".encode())
        write(os.path.join(tree, "DEBIAN/control"), (
            f"Package: riflessi\nVersion: {VERSION}\nArchitecture: {arch}\n"
            "Maintainer: Riflessi <riflessi@riflessi.it>\nDescription: test\n").encode())
        subprocess.run(["dpkg-deb", "--root-owner-group", "--build", tree,
                        os.path.join(dist, f"riflessi_{VERSION}_{arch}.deb")], check=True, capture_output=True)

    runtime = os.path.join(folder, "runtime-packages.txt")
    write(runtime, b"libstdc++-6.dll gcc-mingw-w64-x86-64-posix-runtime 12.2.0-14+deb12u1+25.2+b1\n")
    return dist, qt, runtime


class BillOfMaterials(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        self.dist, qt, runtime = make_release(self.folder)
        self.document = os.path.join(self.folder, "bom.spdx.json")
        subprocess.run([sys.executable, os.path.join(TOOLS, "spdx.py"), "--version", VERSION,
                        "--commit", "0" * 40, "--epoch", "1765627200",
                        "--source", os.path.join(self.dist, f"riflessi-{VERSION}.tar.xz"),
                        "--deb", os.path.join(self.dist, f"riflessi_{VERSION}_amd64.deb"),
                        "--deb", os.path.join(self.dist, f"riflessi_{VERSION}_arm64.deb"),
                        "--zip", os.path.join(self.dist, f"{TOP}.zip"),
                        "--setup", os.path.join(self.dist, f"riflessi-{VERSION}-setup.exe"),
                        "--qt", qt, "--runtime", runtime, "--output", self.document], check=True)
        with open(self.document, encoding="utf-8") as f:
            self.doc = json.load(f)

    def check(self):
        result = subprocess.run([sys.executable, os.path.join(TOOLS, "check-spdx.py"), self.document, self.dist],
                                capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr

    def rewrite(self, change):
        change(self.doc)
        with open(self.document, "w", encoding="utf-8") as f:
            json.dump(self.doc, f)

    def package(self, ident):
        return next(p for p in self.doc["packages"] if p["SPDXID"] == ident)

    def test_document_describes_the_release(self):
        status, output = self.check()
        self.assertEqual(status, 0, output)
        self.assertEqual(self.doc["creationInfo"]["created"], "2025-12-13T12:00:00Z")
        names = {p["SPDXID"]: p for p in self.doc["packages"]}
        self.assertEqual(names["SPDXRef-Package-qt-freetype"]["licenseConcluded"], "FTL OR GPL-2.0-only")
        icc = names["SPDXRef-Package-qt-icc-sRGB-color-profile"]
        self.assertEqual(icc["licenseConcluded"], "LicenseRef-Qt-icc-sRGB-color-profile")
        self.assertIn("6.4.2+dfsg-10", icc["versionInfo"])
        extracted = {e["licenseId"]: e["extractedText"] for e in self.doc["hasExtractedLicensingInfos"]}
        self.assertEqual(extracted["LicenseRef-Qt-icc-sRGB-color-profile"], "ICC text")
        runtime = names["SPDXRef-Package-gcc-mingw-w64-x86-64-posix-runtime"]
        self.assertEqual(runtime["versionInfo"], "12.2.0-14+deb12u1+25.2+b1")
        contains = {(r["spdxElementId"], r["relatedSpdxElement"]) for r in self.doc["relationships"]
                    if r["relationshipType"] == "CONTAINS"}
        for download in ("SPDXRef-Package-win64-zip", "SPDXRef-Package-win64-setup"):
            for part in ("SPDXRef-Package-riflessi", "SPDXRef-Package-qt6-base", runtime["SPDXID"]):
                self.assertIn((download, part), contains)
        self.assertIn(("SPDXRef-Package-qt6-base", "SPDXRef-Package-qt-freetype"), contains)
        # Each architecture's package lists its own program, made from the game.
        files = {f["SPDXID"]: f for f in self.doc["files"]}
        generated = {(r["spdxElementId"], r["relatedSpdxElement"]) for r in self.doc["relationships"]
                     if r["relationshipType"] == "GENERATED_FROM"}
        for ident, arch in (("SPDXRef-Package-deb", "amd64"), ("SPDXRef-Package-deb-arm64", "arm64")):
            deb = names[ident]
            self.assertEqual(deb["packageFileName"], f"riflessi_{VERSION}_{arch}.deb")
            self.assertIn((ident, "SPDXRef-Package-riflessi"), contains)
            (program,) = deb["hasFiles"]
            self.assertEqual(files[program]["fileName"], "./usr/games/riflessi")
            self.assertEqual(next(c["checksumValue"] for c in files[program]["checksums"]
                                  if c["algorithm"] == "SHA256"),
                             hashlib.sha256(f"\x7fELF {arch} game".encode()).hexdigest())
            self.assertIn((program, "SPDXRef-Package-riflessi"), generated)

    def test_faults_are_caught(self):
        def drop(field, ident):
            return lambda doc: next(p for p in doc["packages"] if p["SPDXID"] == ident).pop(field)

        def set_field(field, ident, value):
            return lambda doc: next(p for p in doc["packages"] if p["SPDXID"] == ident).update({field: value})

        def unlist_first_zip_file(doc):
            self.package_in(doc, "SPDXRef-Package-win64-zip")["hasFiles"].pop(0)

        def wrong_file_digest(doc):
            entry = next(f for f in doc["files"] if f["fileName"] == f"./{TOP}/riflessi.exe")
            next(c for c in entry["checksums"] if c["algorithm"] == "SHA256")["checksumValue"] = "0" * 64

        rows = {
            "an expression cut short": (set_field("licenseDeclared", "SPDXRef-Package-riflessi", "MIT AND"),
                                        "a licence is missing"),
            "an id in the wrong case": (set_field("licenseConcluded", "SPDXRef-Package-riflessi", "mit"),
                                        "mit is not on the SPDX licence list"),
            "an unknown exception": (set_field("licenseConcluded", "SPDXRef-Package-riflessi", "MIT WITH Foo"),
                                     "Foo is not an SPDX licence exception"),
            "an undefined LicenseRef": (set_field("licenseConcluded", "SPDXRef-Package-riflessi", "LicenseRef-x"),
                                        "LicenseRef-x is not defined"),
            "no version": (drop("versionInfo", "SPDXRef-Package-qt-freetype"), "no versionInfo"),
            "no download location": (drop("downloadLocation", "SPDXRef-Package-riflessi"), "no downloadLocation"),
            "another SPDX version": (lambda doc: doc.update(spdxVersion="SPDX-2.2"), "not SPDX-2.3"),
            "no creators": (lambda doc: doc["creationInfo"].update(creators=[]), "creators"),
            "a file of the zip unlisted": (unlist_first_zip_file, "which the document does not list"),
            "a file's digest": (wrong_file_digest, "riflessi.exe: SHA256 is"),
            "a relationship to nothing": (lambda doc: doc["relationships"].append(
                {"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
                 "relatedSpdxElement": "SPDXRef-Nothing"}), "SPDXRef-Nothing is no element"),
        }
        pristine = json.dumps(self.doc)
        for row, (change, expected) in rows.items():
            with self.subTest(row):
                self.doc = json.loads(pristine)
                self.rewrite(change)
                status, output = self.check()
                self.assertEqual(status, 1, output)
                self.assertIn(expected, output)

    @staticmethod
    def package_in(doc, ident):
        return next(p for p in doc["packages"] if p["SPDXID"] == ident)

    def test_a_changed_download_is_caught(self):
        # The installer changed after the document was written.
        with open(os.path.join(self.dist, f"riflessi-{VERSION}-setup.exe"), "ab") as f:
            f.write(b"!")
        status, output = self.check()
        self.assertEqual(status, 1, output)
        self.assertIn("riflessi-win64-setup", output)

    def test_a_changed_arm64_package_is_caught(self):
        with open(os.path.join(self.dist, f"riflessi_{VERSION}_arm64.deb"), "ab") as f:
            f.write(b"!")
        status, output = self.check()
        self.assertEqual(status, 1, output)
        self.assertIn("riflessi-deb-arm64", output)

    def test_a_file_added_to_the_zip_is_caught(self):
        with zipfile.ZipFile(os.path.join(self.dist, f"{TOP}.zip"), "a") as archive:
            archive.writestr(f"{TOP}/extra.dll", b"MZ extra")
        status, output = self.check()
        self.assertEqual(status, 1, output)
        self.assertIn(f"holds {TOP}/extra.dll, which the document does not list", output)

    def test_a_document_that_does_not_parse(self):
        with open(self.document, "w") as f:
            f.write("{")
        status, output = self.check()
        self.assertEqual(status, 1, output)
        self.assertIn("does not parse", output)


if __name__ == "__main__":
    TOOLS = sys.argv.pop(1)
    unittest.main()
