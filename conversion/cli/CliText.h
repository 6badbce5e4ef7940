#pragma once
// mevrano-cli's own texts are written in English (context "Cli"); Chinese comes from
// Translations/mevrano_zh_CN.qm when the desktop speaks Chinese. Mark each text with
// QT_TRANSLATE_NOOP("Cli", "...") so that Qt's extraction finds it.

#include <QtGlobal>
#include <initializer_list>
#include <string>

// English with %1, %2... replaced by Args in order, in the language installed.
std::string CliText(const char* English, std::initializer_list<std::string> Args = {});
