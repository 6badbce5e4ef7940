/*
 * Defines the program's shared pointers, each null from static initialisation, before any
 * constructor runs.
 */
#include "views/Globals.h"

TPfDataAdapter* PfDataAdapter = nullptr;
TPFTools* PFTools = nullptr;
TVideoListFrm* VideoListFrm = nullptr;
TQuickParamsFrm* QuickParamsFrm = nullptr;
TPlayControlFrm* PlayControlFrm = nullptr;
TAllParamsFrm* AllParamsFrm = nullptr;
TMainWindowLink* MainLink = nullptr;
