#pragma once
// printf-style formatting into a std::string, for the engine's messages and filter descriptions.

#include <string>

std::string Fmt(const char* Format, ...) __attribute__((format(printf, 1, 2)));
