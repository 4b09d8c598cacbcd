#pragma once
// QString from the bytes the framework hands the platform: texts of menus,
// dialogs, alerts and window titles, which may hold a file name or a port
// name as the system gave it. They pass the one UTF-8 repair
// (platform/core/PlatUtf8.h) before Qt decodes them, so an undecodable
// piece shows as one U+FFFD here as it does in the framework's own
// strings. Includes Qt: only the platform's Qt code uses it.

#include <string>

#include <QString>

QString PlatQString(const std::string& bytes);
// A C string; null gives an empty text.
QString PlatQString(const char* text);
