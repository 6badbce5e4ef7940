#pragma once
// The single objects of the program, reachable from every view. The application creates them and
// sets these pointers; the views only read them. Each stays nullptr until its object exists.
// (The main window, toolbar and control panel are the application's own: app/AppGlobals.h.)

class TPfDataAdapter;
class TPFTools;
class TVideoListFrm;
class TQuickParamsFrm;
class TPlayControlFrm;
class TAllParamsFrm;
class TMainWindowLink;

extern TPfDataAdapter* PfDataAdapter;
extern TPFTools* PFTools;
extern TVideoListFrm* VideoListFrm;
extern TQuickParamsFrm* QuickParamsFrm;
extern TPlayControlFrm* PlayControlFrm;
extern TAllParamsFrm* AllParamsFrm;

// The views' way into the main window's commands (views know nothing of the main window's class).
// The main window installs itself here when it is created.
extern TMainWindowLink* MainLink;
