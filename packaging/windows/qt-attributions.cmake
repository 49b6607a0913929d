# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Which of Qt's attributions apply to the Qt DLLs and plugins that we ship.
# Qt credits the third-party code and data it builds in with a
# qt_attribution.json in the folder of Qt's source that holds them, beside
# their licence files. Which folders apply is decided from the features this
# Qt was built with. Left out are those for other platforms (Android, macOS,
# X11, WebAssembly, Unix's forkfd), for plugins we do not ship (JPEG), for
# modules we do not ship (Network, D-Bus, Test, Vulkan), for code built only
# for ARM (pixman) and for Qt's own build system.
#
# Sets RIFLESSI_QT_ATTRIBUTIONS: folders of Qt's source tree.

set(RIFLESSI_QT_ATTRIBUTIONS "")
# riflessi_qt_attribution(FOLDER CONDITION...): FOLDER's attributions apply
# when CONDITION, an if() expression on Qt's QT_FEATURE_* variables, holds.
function(riflessi_qt_attribution folder)
  if(${ARGN})
    set(RIFLESSI_QT_ATTRIBUTIONS ${RIFLESSI_QT_ATTRIBUTIONS} ${folder} PARENT_SCOPE)
  endif()
endfunction()

# Qt Core: Unicode and locale data, QHash's SipHash, QCryptographicHash's
# algorithms, QEasingCurve, CBOR streams, QRegularExpression, number
# conversion and compression.
riflessi_qt_attribution(src/corelib/text TRUE)
riflessi_qt_attribution(src/corelib/tools TRUE)
riflessi_qt_attribution(src/3rdparty/md4 TRUE)
riflessi_qt_attribution(src/3rdparty/md5 TRUE)
riflessi_qt_attribution(src/3rdparty/sha1 TRUE)
riflessi_qt_attribution(src/3rdparty/sha3 TRUE)
riflessi_qt_attribution(src/3rdparty/rfc6234 TRUE)
riflessi_qt_attribution(src/3rdparty/blake2 NOT QT_FEATURE_system_libb2)
riflessi_qt_attribution(src/3rdparty/easing QT_FEATURE_easingcurve)
riflessi_qt_attribution(src/3rdparty/tinycbor QT_FEATURE_cborstreamreader OR QT_FEATURE_cborstreamwriter)
riflessi_qt_attribution(src/3rdparty/pcre2 QT_FEATURE_pcre2 AND NOT QT_FEATURE_system_pcre2)
riflessi_qt_attribution(src/3rdparty/double-conversion
  QT_FEATURE_doubleconversion AND NOT QT_FEATURE_system_doubleconversion)
riflessi_qt_attribution(src/3rdparty/zlib NOT QT_FEATURE_system_zlib)

# Qt Gui and the platform plugin: the rasterizer, image scaling and regions,
# gradient presets, text shaping, font rendering, PNG images, Markdown in
# rich text, OpenGL's headers, and the glyph names and sRGB profile of PDF
# output.
riflessi_qt_attribution(src/gui/painting TRUE)
riflessi_qt_attribution(util/gradientgen TRUE)
riflessi_qt_attribution(src/3rdparty/harfbuzz-ng QT_FEATURE_harfbuzz AND NOT QT_FEATURE_system_harfbuzz)
riflessi_qt_attribution(src/3rdparty/freetype QT_FEATURE_freetype AND NOT QT_FEATURE_system_freetype)
riflessi_qt_attribution(src/3rdparty/libpng QT_FEATURE_png AND NOT QT_FEATURE_system_png)
riflessi_qt_attribution(src/3rdparty/md4c
  QT_FEATURE_textmarkdownreader AND NOT QT_FEATURE_system_textmarkdownreader)
riflessi_qt_attribution(src/gui/opengl QT_FEATURE_opengl)
riflessi_qt_attribution(src/gui/text QT_FEATURE_pdf)
riflessi_qt_attribution(src/3rdparty/icc QT_FEATURE_pdf)
