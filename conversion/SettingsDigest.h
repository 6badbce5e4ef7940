#pragma once
// A short fingerprint of everything that decides what an item's output holds: the converter's
// option records as the item's settings and effects make them (not the output's name or folder)
// and the watermark drawn on its pictures. Two items with the same digest give the same output
// from the same source; a changed bit rate, size, trim or watermark changes it. A resumed batch
// compares it with the one recorded when the output was made.

#include <string>

#include "catalogue/EntyMediaInfo.h"

// 32 hexadecimal digits (the first half of a SHA-256).
std::string SettingsDigest(const TMediaInfo& Item);
