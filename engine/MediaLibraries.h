#pragma once
// The media libraries are linked from the system. Loading them is the one-time set-up that the
// converter, the prober and the player share; it fails when the run-time libraries are not the
// versions the program was built against.

#include <string>

// True once LoadLibraries succeeded.
bool LibrariesLoaded();
// Folder is accepted for the callers' sake and not used: the libraries come from the system.
// Returns false with the reason in ErrorText.
bool LoadLibraries(const std::string& Folder, std::string& ErrorText);
