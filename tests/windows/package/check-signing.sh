#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Signing of the Windows downloads, with a throwaway certificate made here:
# a root, a code-signing certificate it issued (its key behind a password)
# and a time-stamp authority on the loopback interface.
#  - Without a certificate, sign.cmake says so in one line and changes
#    nothing; with half of one, it stops.
#  - With one, windows-dist's steps (sign.cmake on the program, the zip's
#    folder listed, makensis) give a signed riflessi.exe, installer and
#    uninstaller, each time-stamped: osslsigncode verifies them against the
#    test's root, and not against another root.
#  - The signed installer installs under Wine, and the installed program and
#    uninstaller carry the signatures; the signed uninstaller removes them.
# Usage: check-signing.sh CMAKE ZIP MAKENSIS INSTALLER_NSI NSIS_FILES_CMAKE
#                         SIGN_CMAKE OSSLSIGNCODE OPENSSL PYTHON
set -euo pipefail
cmake=$1 zip=$(realpath "$2") makensis=$3 nsi=$4 nsis_files=$5 sign=$6
osslsigncode=$7 openssl=$8 python=$9
here=$(dirname "$0")
# shellcheck source=../lib.sh
source "$here/../lib.sh"

win_work signing
work=$HARNESS_WORK
tsa_pid=
stop_tsa() { [ -z "$tsa_pid" ] || { kill "$tsa_pid" 2>/dev/null || true; wait "$tsa_pid" 2>/dev/null || true; }; }
trap 'status=$?; stop_tsa; win_cleanup "$status"' EXIT

# --- Throwaway certificates ------------------------------------------------
# make_root NAME: a self-signed root, NAME.pem and NAME.key.
make_root()
{
    "$openssl" req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Riflessi test $1" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
        -keyout "$work/$1.key" -out "$work/$1.pem" 2>>"$work/openssl.log"
}
# make_leaf NAME EXTENDED_KEY_USAGE: a certificate that the root "root"
# issued, NAME.pem, for NAME.key.
make_leaf()
{
    printf 'basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=%s\n' \
        "$2" >"$work/$1.ext"
    "$openssl" req -newkey rsa:2048 -nodes -subj "/CN=Riflessi test $1" \
        -keyout "$work/$1.key" -out "$work/$1.csr" 2>>"$work/openssl.log"
    "$openssl" x509 -req -in "$work/$1.csr" -CA "$work/root.pem" -CAkey "$work/root.key" \
        -set_serial "0x$("$openssl" rand -hex 8)" -days 2 -extfile "$work/$1.ext" \
        -out "$work/$1.pem" 2>>"$work/openssl.log"
}
make_root root && make_root other && make_leaf signer codeSigning \
    && make_leaf tsa critical,timeStamping \
    || { cat "$work/openssl.log" >&2; harness_fail "could not make the test's certificates"; }
# The signing key behind a password, given in a file.
echo "a password of the test" >"$work/password"
"$openssl" pkey -in "$work/signer.key" -aes256 -passout "file:$work/password" \
    -out "$work/signer-locked.key" 2>>"$work/openssl.log" || harness_fail "could not lock the key"

# --- A time-stamp authority on 127.0.0.1 -------------------------------------
cat >"$work/tsa.cnf" <<EOF
[ tsa ]
default_tsa = test_tsa
[ test_tsa ]
serial = $work/tsa.serial
crypto_device = builtin
signer_cert = $work/tsa.pem
certs = $work/root.pem
signer_key = $work/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha256, sha384, sha512, sha1
accuracy = secs:1
ordering = yes
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
EOF
echo 01 >"$work/tsa.serial"
# One query for each file signed: the folder's programs and DLLs, what the
# installer unpacks to run, the installer and the uninstaller.
"$python" "$here/tsa-server.py" "$openssl" "$work/tsa.cnf" "$work/tsa.port" 40 300 2>"$work/tsa.log" &
tsa_pid=$!
harness_wait_for 10 "the time-stamp authority to listen" test -s "$work/tsa.port"
tsa_url="http://127.0.0.1:$(cat "$work/tsa.port")/"

# --- The zip's folder, as windows-dist stages it -----------------------------
mkdir "$work/zip"
(cd "$work/zip" && "$cmake" -E tar xf "$zip") || harness_fail "could not unpack $zip"
stage=("$work"/zip/*)
stage=${stage[0]}
cp "$stage/riflessi.exe" "$work/riflessi-unsigned.exe"
# What the installer unpacks to run, as windows-dist copies it to be signed:
# setup-check and NSIS's System plug-in.
packed=$work/packed
mkdir -p "$packed/plugins"
cp "$(dirname "$nsi")/nsis/setup-check.exe" "$packed/" || harness_fail "no setup-check.exe beside $nsi"
cp "$(dirname "$nsi")/nsis/plugins/System.dll" "$packed/plugins/" || harness_fail "no copy of System.dll beside $nsi"

settings=(RIFLESSI_SIGN_CERT RIFLESSI_SIGN_KEY RIFLESSI_SIGN_KEY_PASSWORD_FILE RIFLESSI_SIGN_TIMESTAMP_URL)
unset_settings=()
for name in "${settings[@]}"; do unset_settings+=(-u "$name"); done
# Runs sign.cmake's first use, as windows-dist does, with NAME=value settings.
run_sign()
{
    env "${unset_settings[@]}" "$@" "$cmake" -DOSSLSIGNCODE="$osslsigncode" \
        "-DEXE=$stage;$packed" -DNSH="$work/signing.nsh" -P "$sign" 2>&1
}

# --- No certificate ------------------------------------------------------------
output=$(run_sign) || harness_fail "sign.cmake without a certificate failed: $output"
[ "$(wc -l <<<"$output")" -eq 1 ] && grep -q 'Not signing' <<<"$output" \
    || harness_fail "without a certificate, sign.cmake said more or less than one line:"$'\n'"$output"
cmp -s "$stage/riflessi.exe" "$work/riflessi-unsigned.exe" \
    || harness_fail "without a certificate, sign.cmake changed riflessi.exe"
! grep -v '^;' "$work/signing.nsh" | grep . >&2 \
    || harness_fail "without a certificate, signing.nsh adds the above to the installer's script"
echo "no certificate: $output"

# --- Half a certificate ---------------------------------------------------------
if output=$(run_sign RIFLESSI_SIGN_CERT="$work/signer.pem"); then
    harness_fail "sign.cmake went on with a certificate and no key: $output"
fi
grep -q 'RIFLESSI_SIGN_KEY is not set' <<<"$output" \
    || harness_fail "sign.cmake, with a certificate and no key, said: $output"
cmp -s "$stage/riflessi.exe" "$work/riflessi-unsigned.exe" \
    || harness_fail "with a certificate and no key, sign.cmake changed riflessi.exe"

# --- Signed ---------------------------------------------------------------------
sign_env=(RIFLESSI_SIGN_CERT="$work/signer.pem" RIFLESSI_SIGN_KEY="$work/signer-locked.key"
          RIFLESSI_SIGN_KEY_PASSWORD_FILE="$work/password" RIFLESSI_SIGN_TIMESTAMP_URL="$tsa_url")
output=$(run_sign "${sign_env[@]}") || harness_fail "sign.cmake could not sign: $output"
"$cmake" -DSTAGE_DIR="$stage" -DOUTPUT="$work/files.nsh" -P "$nsis_files" >&2 \
    || harness_fail "could not list the folder's files"
setup="$work/riflessi-signed-setup.exe"
# zlib, for speed: the compressor is not under test. makensis runs the
# signing commands of signing.nsh, with the settings that it names.
env "${unset_settings[@]}" "$makensis" -V2 -X'SetCompressor /FINAL zlib' -DOUTFILE="$setup" \
    -DFILES_NSH="$work/files.nsh" -DSIGNING_NSH="$work/signing.nsh" \
    -DSETUP_CHECK="$packed/setup-check.exe" -DNSIS_PLUGINS="$packed/plugins" "$nsi" >"$work/makensis.log" 2>&1 \
    || { cat "$work/makensis.log" >&2; harness_fail "makensis could not make the signed installer"; }

# verify FILE [ROOT]: osslsigncode's verdict on FILE against ROOT (the test's
# root by default), time stamp included.
verify()
{
    "$osslsigncode" verify -CAfile "$work/${2:-root}.pem" -TSA-CAfile "$work/root.pem" -in "$1" 2>&1
}
# expect_signed FILE WHAT: verified, by the test's signer, time-stamped.
expect_signed()
{
    local verdict
    verdict=$(verify "$1") || harness_fail "osslsigncode does not verify $2:"$'\n'"$verdict"
    grep -qx 'Signature verification: ok' <<<"$verdict" \
        && grep -q 'Subject: /CN=Riflessi test signer' <<<"$verdict" \
        && grep -qx 'Timestamp Server Signature verification: ok' <<<"$verdict" \
        || harness_fail "$2 is not signed by the test's signer with a time stamp:"$'\n'"$verdict"
    # Another root did not issue the signer: the same file fails against it.
    if verdict=$(verify "$1" other); then
        harness_fail "$2 verifies against a root that did not issue its certificate:"$'\n'"$verdict"
    fi
}
# Every program and DLL that ships or that the installer runs.
while IFS= read -r -d '' file; do
    expect_signed "$file" "${file#"$work"/}"
done < <(find "$stage" "$packed" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
expect_signed "$setup" "the installer"
echo "osslsigncode verify of the test-signed installer:"
verify "$setup"

# --- Installed under Wine ---------------------------------------------------------
win_start_prefix
win_set_windows10
wine_user "$setup" /S >"$work/wine.log" 2>&1 || harness_fail "the signed installer ended with status $?"
wineserver --wait
app=$(winepath --unix "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')\\Programs\\Riflessi" 2>/dev/null | tr -d '\r')
cmp "$app/riflessi.exe" "$stage/riflessi.exe" || harness_fail "the installed riflessi.exe is not the signed one"
expect_signed "$app/uninstall.exe" "the installed uninstaller"
wine_user "$app/uninstall.exe" /S >>"$work/wine.log" 2>&1 || harness_fail "the signed uninstaller ended with status $?"
wineserver --wait
[ ! -e "$app" ] || { find "$app" >&2; harness_fail "the signed uninstaller left $app"; }
echo "signed: every .exe and .dll of the folder, setup-check, System.dll, the installer and the uninstaller, time-stamped; installed and uninstalled under Wine"
