#pragma once
// The data folder: the base of Profile/, Skin/, Resource/, LibAV and mevrano.ini. It is found from
// the program's own location, so the program runs from any working folder: beside the program
// (the build folder) or at ../share/mevrano from it (installed under a prefix).

#include <string>

// The first of ProgramFolder and ProgramFolder/../share/mevrano that holds Profile/general.xml;
// when neither does, WorkFolder (then the catalogue loader names what is missing there).
std::string FindDataFolder(const std::string& ProgramFolder, const std::string& WorkFolder);

// The same for this process: its executable's folder and the working folder now. Needs the
// QCoreApplication to exist.
std::string ProgramDataFolder();
