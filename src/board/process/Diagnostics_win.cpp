// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/Diagnostics.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

#include <windows.h>

#include <cstdio>
#include <iterator>

namespace {

bool hasStandardError()
{
    const HANDLE standardError = ::GetStdHandle(STD_ERROR_HANDLE);
    return standardError && standardError != INVALID_HANDLE_VALUE;
}

// The settings of the system through which other Qt software can send this
// program's Qt elsewhere, with their values: those that are set.
QStringList qtSettings()
{
    QStringList set;
    for (const char *name : {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_QPA_PLATFORM"}) {
        if (qEnvironmentVariableIsSet(name))
            set << QStringLiteral("%1=%2").arg(QLatin1String(name), qEnvironmentVariable(name));
    }
    return set;
}

QString programFolder()
{
    wchar_t path[32768];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    if (length == 0 || length >= std::size(path))
        return {};
    return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
}

// The folders where Qt looks for a platform plugin, in its order: the one
// that QT_QPA_PLATFORM_PLUGIN_PATH names, the "platforms" folder of each one
// in QT_PLUGIN_PATH, of the program's folder, and of Qt's own plugins.
QStringList platformFolders(const QString &program)
{
    QStringList folders;
    const QString extra = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!extra.isEmpty())
        folders << extra;
    const QStringList paths
        = qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &path : paths)
        folders << path + QStringLiteral("/platforms");
    if (!program.isEmpty())
        folders << program + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

// The platforms that Qt tries, in its order (QT_QPA_PLATFORM: names with
// their options, separated by ";"), lower case as Qt takes them.
QStringList platformNames()
{
    QStringList names;
    const QString setting = qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("windows"));
    for (const QString &entry : setting.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).toLower();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QString whatToDoWithSettings()
{
    return QStringLiteral(
        "Cerca «variabili d'ambiente» nel menu Start, apri «Modifica le variabili di ambiente "
        "relative al sistema», togli l'impostazione dalle variabili dell'utente o del sistema, "
        "poi riavvia Riflessi.");
}

} // namespace

// A windowed program started from the desktop has no standard error: then the
// line goes to the system's debug output, where a debugger or DebugView sees
// it. Started from a console with its output redirected, or under a test
// harness, it has one.
void Diagnostics::writeLine(const QString &line)
{
    if (hasStandardError()) {
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        std::fflush(stderr);
        return;
    }
    ::OutputDebugStringW(reinterpret_cast<const wchar_t *>((line + u'\n').utf16()));
}

bool Diagnostics::tellsInBox()
{
    return !hasStandardError();
}

void Diagnostics::showBox(const QString &text)
{
    ::MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(text.utf16()), L"Riflessi",
                  MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// Qt's start with no platform plugin to load shows Qt's own box, in English,
// before any handler of ours runs: the plugin is looked for first, where Qt
// looks for it, and when none of the platforms asked for has one, the
// failure is told here instead.
std::optional<Diagnostics::Failure> Diagnostics::foreseenStartFailure()
{
    const QString program = programFolder();
    const QStringList folders = platformFolders(program);
    const QStringList names = platformNames();
    for (const QString &name : names) {
        const QString file = QStringLiteral("q%1.dll").arg(name);
        for (const QString &folder : folders) {
            if (QFileInfo::exists(folder + u'/' + file))
                return std::nullopt;
        }
    }
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
        && !names.contains(QStringLiteral("windows"))) {
        const QString setting = qEnvironmentVariable("QT_QPA_PLATFORM");
        return Failure{
            QStringLiteral("riflessi: cannot start: the system's setting QT_QPA_PLATFORM=%1 "
                           "asks Qt for a platform that the game does not have; remove it")
                .arg(setting),
            QStringLiteral("Riflessi non può partire: un'impostazione del sistema, "
                           "QT_QPA_PLATFORM=%1, lasciata da un altro programma fatto con Qt, "
                           "gli chiede un modo di aprire le finestre che il gioco non ha.\n\n%2")
                .arg(setting, whatToDoWithSettings())};
    }
    const QString missing
        = QDir::toNativeSeparators(program + QStringLiteral("/platforms/qwindows.dll"));
    return Failure{
        QStringLiteral("riflessi: cannot start: the game's file %1 is missing; reinstall the game")
            .arg(missing),
        QStringLiteral("Riflessi non può partire: manca un file del gioco, %1.\n\n"
                       "Installa di nuovo il gioco, o estrai di nuovo tutto lo zip. Se il file "
                       "manca ancora, l'antivirus può averlo messo in quarantena: ripristinalo "
                       "da lì.")
            .arg(missing)};
}

// The plugin was there, but Qt could not start it: damaged, blocked, or
// another Qt's, found first through a setting of the system.
Diagnostics::Failure Diagnostics::noWindowSystem()
{
    const QStringList settings = qtSettings();
    QString line = QStringLiteral("riflessi: cannot start Qt's Windows platform plugin; ");
    QString explanation = QStringLiteral(
        "Riflessi non può partire: non si è potuto avviare il file del gioco che apre le sue "
        "finestre (platforms\\qwindows.dll).\n\n");
    if (settings.isEmpty()) {
        line += QStringLiteral("reinstall the game");
        explanation += QStringLiteral(
            "Il file può essere danneggiato o bloccato dall'antivirus: controlla la "
            "quarantena dell'antivirus, poi installa di nuovo il gioco.");
    } else {
        line += QStringLiteral("the system's settings %1 send Qt elsewhere; remove them")
                    .arg(settings.join(u' '));
        explanation += QStringLiteral("Un'impostazione del sistema, lasciata da un altro programma "
                                      "fatto con Qt, manda il gioco a cercarlo altrove:\n%1\n\n%2")
                           .arg(settings.join(u'\n'), whatToDoWithSettings());
    }
    return {line, explanation};
}
