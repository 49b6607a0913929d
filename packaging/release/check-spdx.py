# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""Checks a release's SPDX 2.3 bill of materials against the release:

  - the document parses as JSON and has the fields SPDX 2.3 requires of a
    document, of each package and of each file, with valid identifiers, and
    every relationship names elements of the document;
  - every package has a version, and its concluded and declared licences are
    valid SPDX licence expressions: licence and exception identifiers of the
    SPDX licence list (case included), or LicenseRef-s that the document
    defines;
  - every file a package lists matches what ships, SHA-1 and SHA-256: the
    members of the zip and of the .deb, or the files of the release folder;
    a zip or .deb holds no file that its package does not list; each package
    file's own digests match, and a package's verification code is its
    files' one.

Prints each fault and exits with 1 when there is any.

Usage: check-spdx.py DOCUMENT RELEASE_FOLDER
"""

import hashlib
import io
import json
import os
import posixpath
import re
import subprocess
import sys
import tarfile
import zipfile

from license_expression import get_spdx_licensing

SPDX_ID = re.compile(r"^SPDXRef-[A-Za-z0-9.-]+$")
LICENSE_REF = re.compile(r"^LicenseRef-[A-Za-z0-9.-]+$")
CREATED = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")
HEX_LENGTH = {"SHA1": 40, "SHA256": 64, "SHA512": 128, "MD5": 32}
RELATIONSHIPS = {
    "DESCRIBES", "DESCRIBED_BY", "CONTAINS", "CONTAINED_BY", "DEPENDS_ON", "DEPENDENCY_OF",
    "GENERATED_FROM", "GENERATES", "DISTRIBUTION_ARTIFACT", "PACKAGE_OF", "STATIC_LINK",
    "DYNAMIC_LINK", "OTHER",
}
PURPOSES = {"APPLICATION", "FRAMEWORK", "LIBRARY", "CONTAINER", "OPERATING-SYSTEM", "DEVICE",
            "FIRMWARE", "SOURCE", "ARCHIVE", "FILE", "INSTALL", "OTHER"}


class Checker:
    def __init__(self):
        self.faults = []
        symbols = get_spdx_licensing().known_symbols
        # The list's identifiers as SPDX writes them: the library also
        # accepts other spellings, which SPDX does not.
        self.licences = {s.key for s in symbols.values() if not s.is_exception}
        self.exceptions = {s.key for s in symbols.values() if s.is_exception}
        self.refs = set()

    def fault(self, message):
        self.faults.append(message)

    def require(self, where, element, *fields):
        for field in fields:
            value = element.get(field)
            if value is None or value == "" or value == []:
                self.fault(f"{where}: no {field}")

    def expression(self, where, text, allow_unknown):
        """A licence expression per SPDX's grammar: ids with an optional
        WITH exception, joined by AND and OR, in parentheses."""
        if not isinstance(text, str) or not text:
            self.fault(f"{where}: no licence expression")
            return
        if allow_unknown and text in ("NOASSERTION", "NONE"):
            return
        tokens = re.findall(r"\(|\)|[^\s()]+", text)
        position = 0

        def peek():
            return tokens[position] if position < len(tokens) else None

        def take():
            nonlocal position
            position += 1
            return tokens[position - 1]

        def simple():
            token = take() if peek() is not None else None
            if token == "(":
                compound()
                if peek() != ")":
                    raise ValueError("a '(' is not closed")
                take()
                return
            if token is None or token in ("AND", "OR", "WITH", ")"):
                raise ValueError(f"a licence is missing before {token or 'the end'}")
            if LICENSE_REF.match(token):
                if token not in self.refs:
                    raise ValueError(f"{token} is not defined in hasExtractedLicensingInfos")
            elif token.rstrip("+") not in self.licences:
                raise ValueError(f"{token} is not on the SPDX licence list")
            if peek() == "WITH":
                take()
                exception = take() if peek() is not None else None
                if exception not in self.exceptions:
                    raise ValueError(f"{exception} is not an SPDX licence exception")

        def compound():
            simple()
            while peek() in ("AND", "OR"):
                take()
                simple()

        try:
            compound()
            if position != len(tokens):
                raise ValueError(f"unexpected {tokens[position]}")
        except ValueError as error:
            self.fault(f"{where}: licence expression \"{text}\": {error}")

    def checksums(self, where, element, need_sha1):
        sums = {c.get("algorithm"): c.get("checksumValue", "") for c in element.get("checksums", [])}
        for algorithm, value in sums.items():
            if algorithm not in HEX_LENGTH or not re.fullmatch(f"[0-9a-f]{{{HEX_LENGTH[algorithm]}}}", value):
                self.fault(f"{where}: bad checksum {algorithm} {value}")
        if need_sha1 and "SHA1" not in sums:
            self.fault(f"{where}: no SHA1 checksum")
        return sums

    def matches(self, where, sums, data):
        for algorithm, want in (("SHA1", sums.get("SHA1")), ("SHA256", sums.get("SHA256"))):
            if want is None:
                if algorithm == "SHA256":
                    self.fault(f"{where}: no SHA256 checksum")
                continue
            got = hashlib.new(algorithm.lower(), data).hexdigest()
            if got != want:
                self.fault(f"{where}: {algorithm} is {got} in the release, {want} in the document")


def archive_members(path):
    """The regular files of a zip or a .deb, by name; None for other files."""
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as archive:
            return {info.filename: archive.read(info) for info in archive.infolist() if not info.is_dir()}
    if path.endswith(".deb"):
        data = subprocess.run(["dpkg-deb", "--fsys-tarfile", path], capture_output=True, check=True).stdout
        with tarfile.open(fileobj=io.BytesIO(data)) as archive:
            return {posixpath.normpath(m.name): archive.extractfile(m).read()
                    for m in archive.getmembers() if m.isfile()}
    return None


def check(document_path, release):
    c = Checker()
    try:
        with open(document_path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError) as error:
        c.fault(f"the document does not parse: {error}")
        return c.faults

    # The document.
    c.require("document", doc, "spdxVersion", "dataLicense", "SPDXID", "name", "documentNamespace",
              "creationInfo")
    if doc.get("spdxVersion") != "SPDX-2.3":
        c.fault(f"document: spdxVersion is {doc.get('spdxVersion')}, not SPDX-2.3")
    if doc.get("dataLicense") != "CC0-1.0":
        c.fault("document: dataLicense is not CC0-1.0")
    if doc.get("SPDXID") != "SPDXRef-DOCUMENT":
        c.fault("document: SPDXID is not SPDXRef-DOCUMENT")
    namespace = doc.get("documentNamespace", "")
    if not re.match(r"^[a-z][a-z0-9+.-]*://[^#\s]+$", namespace):
        c.fault(f"document: documentNamespace {namespace!r} is not a URI without '#'")
    info = doc.get("creationInfo") or {}
    if not CREATED.match(info.get("created", "")):
        c.fault(f"document: created {info.get('created')!r} is not YYYY-MM-DDThh:mm:ssZ")
    creators = info.get("creators") or []
    if not creators or not all(re.match(r"^(Person|Organization|Tool): \S", x) for x in creators):
        c.fault(f"document: creators {creators!r} are not Person:, Organization: or Tool: entries")

    for extracted in doc.get("hasExtractedLicensingInfos", []):
        c.require("extracted licence", extracted, "licenseId", "extractedText")
        ref = extracted.get("licenseId", "")
        if not LICENSE_REF.match(ref):
            c.fault(f"extracted licence: {ref!r} is not LicenseRef-...")
        c.refs.add(ref)

    ids = {"SPDXRef-DOCUMENT"}

    def identify(where, element):
        ident = element.get("SPDXID", "")
        if not SPDX_ID.match(ident):
            c.fault(f"{where}: SPDXID {ident!r} is not SPDXRef-[letters, digits, '.', '-']")
        if ident in ids:
            c.fault(f"{where}: SPDXID {ident} is used twice")
        ids.add(ident)
        return ident

    # The files, and what ships under each name.
    files = {}
    for entry in doc.get("files", []):
        where = f"file {entry.get('fileName')}"
        c.require(where, entry, "SPDXID", "fileName", "checksums")
        files[identify(where, entry)] = entry
        c.checksums(where, entry, need_sha1=True)
        if "licenseConcluded" in entry:
            c.expression(where, entry["licenseConcluded"], allow_unknown=True)

    packages = doc.get("packages", [])
    if not packages:
        c.fault("document: no packages")
    for package in packages:
        where = f"package {package.get('name')} ({package.get('SPDXID')})"
        c.require(where, package, "SPDXID", "name", "downloadLocation", "versionInfo")
        identify(where, package)
        for field in ("licenseConcluded", "licenseDeclared"):
            c.expression(f"{where} {field}", package.get(field), allow_unknown=False)
        if package.get("primaryPackagePurpose", "OTHER") not in PURPOSES:
            c.fault(f"{where}: primaryPackagePurpose {package['primaryPackagePurpose']} is not SPDX's")
        sums = c.checksums(where, package, need_sha1=False)

        analysed = package.get("filesAnalyzed", True)
        listed = package.get("hasFiles", [])
        if not analysed and (listed or "packageVerificationCode" in package):
            c.fault(f"{where}: filesAnalyzed is false, yet it lists files or a verification code")
        if analysed and not listed:
            c.fault(f"{where}: filesAnalyzed without files")

        members = None
        name = package.get("packageFileName")
        if name:
            path = os.path.join(release, name)
            if not os.path.isfile(path):
                c.fault(f"{where}: {name} is not in the release")
                continue
            with open(path, "rb") as f:
                c.matches(where, sums, f.read())
            members = archive_members(path)

        sha1s = []
        seen = set()
        for ident in listed:
            entry = files.get(ident)
            if entry is None:
                c.fault(f"{where}: hasFiles names {ident}, which is no file of the document")
                continue
            file_name = entry.get("fileName", "")
            if not file_name.startswith("./"):
                c.fault(f"{where}: file name {file_name!r} does not start with ./")
            relative = file_name[2:]
            seen.add(relative)
            file_sums = {x.get("algorithm"): x.get("checksumValue") for x in entry.get("checksums", [])}
            sha1s.append(file_sums.get("SHA1", ""))
            if members is not None:
                data = members.get(relative)
            else:
                path = os.path.join(release, relative)
                data = open(path, "rb").read() if os.path.isfile(path) else None
            if data is None:
                c.fault(f"{where}: lists {file_name}, which does not ship")
            else:
                c.matches(f"{where} {file_name}", file_sums, data)
        if members is not None:
            for missing in sorted(set(members) - seen):
                c.fault(f"{where}: {name} holds {missing}, which the document does not list")
        code = package.get("packageVerificationCode", {}).get("packageVerificationCodeValue")
        if code is not None and code != hashlib.sha1("".join(sorted(sha1s)).encode()).hexdigest():
            c.fault(f"{where}: the verification code is not that of its files")

    relationships = doc.get("relationships", [])
    if not any(r.get("relationshipType") == "DESCRIBES" and r.get("spdxElementId") == "SPDXRef-DOCUMENT"
               for r in relationships):
        c.fault("document: it DESCRIBES nothing")
    for relationship in relationships:
        kind = relationship.get("relationshipType")
        if kind not in RELATIONSHIPS:
            c.fault(f"relationship: {kind} is not an SPDX relationship type")
        for end in ("spdxElementId", "relatedSpdxElement"):
            if relationship.get(end) not in ids:
                c.fault(f"relationship {kind}: {relationship.get(end)} is no element of the document")
    return c.faults


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    faults = check(sys.argv[1], sys.argv[2])
    for fault in faults:
        print(f"FAIL: {fault}")
    if faults:
        sys.exit(1)
    print(f"{sys.argv[1]}: a valid SPDX 2.3 document that matches {sys.argv[2]}")


if __name__ == "__main__":
    main()
