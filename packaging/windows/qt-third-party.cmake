# Which of the third-party parts that Qt bundles (folders of its src/3rdparty)
# are inside the Qt DLLs and plugins that we ship, decided from the features
# this Qt was built with. Their attribution files and licence texts go with
# the DLLs. Parts that serve other platforms (Android, X11, WebAssembly,
# Unix's forkfd), plugins we do not ship (JPEG), modules we do not ship
# (network's libpsl, Vulkan's allocator) and code built only for ARM (pixman)
# are left out.
#
# Sets RIFLESSI_QT_THIRD_PARTY: the folder names.

set(RIFLESSI_QT_THIRD_PARTY "")
# riflessi_qt_part(FOLDER CONDITION...): FOLDER is bundled when CONDITION, an
# if() expression on Qt's QT_FEATURE_* variables, holds.
function(riflessi_qt_part part)
  if(${ARGN})
    set(RIFLESSI_QT_THIRD_PARTY ${RIFLESSI_QT_THIRD_PARTY} ${part} PARENT_SCOPE)
  endif()
endfunction()

# Qt Core: QCryptographicHash's algorithms, QEasingCurve, CBOR streams,
# QRegularExpression, number conversion and compression.
riflessi_qt_part(md4 TRUE)
riflessi_qt_part(md5 TRUE)
riflessi_qt_part(sha1 TRUE)
riflessi_qt_part(sha3 TRUE)
riflessi_qt_part(rfc6234 TRUE)
riflessi_qt_part(blake2 NOT QT_FEATURE_system_libb2)
riflessi_qt_part(easing QT_FEATURE_easingcurve)
riflessi_qt_part(tinycbor QT_FEATURE_cborstreamreader OR QT_FEATURE_cborstreamwriter)
riflessi_qt_part(pcre2 QT_FEATURE_pcre2 AND NOT QT_FEATURE_system_pcre2)
riflessi_qt_part(double-conversion QT_FEATURE_doubleconversion AND NOT QT_FEATURE_system_doubleconversion)
riflessi_qt_part(zlib NOT QT_FEATURE_system_zlib)

# Qt Gui and the platform plugin: text shaping, font rendering, PNG images,
# Markdown in rich text and the sRGB profile of PDF output.
riflessi_qt_part(harfbuzz-ng QT_FEATURE_harfbuzz AND NOT QT_FEATURE_system_harfbuzz)
riflessi_qt_part(freetype QT_FEATURE_freetype AND NOT QT_FEATURE_system_freetype)
riflessi_qt_part(libpng QT_FEATURE_png AND NOT QT_FEATURE_system_png)
riflessi_qt_part(md4c QT_FEATURE_textmarkdownreader AND NOT QT_FEATURE_system_textmarkdownreader)
riflessi_qt_part(icc QT_FEATURE_pdf)
