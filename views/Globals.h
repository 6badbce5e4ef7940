#pragma once
// The single objects of the program, reachable from every view. The application creates them and
// sets these pointers; the views only read them. Each stays nullptr until its object exists.

class TMainApp;
class TPfDataAdapter;
class TPFTools;
class TToolBarFrm;
class TVideoListFrm;
class TCtrlPanelFrm;
class TQuickParamsFrm;
class TPlayControlFrm;
class TAllParamsFrm;
class TMainWindowLink;

extern TMainApp* MainApp;
extern TPfDataAdapter* PfDataAdapter;
extern TPFTools* PFTools;
extern TToolBarFrm* ToolBarFrm;
extern TVideoListFrm* VideoListFrm;
extern TCtrlPanelFrm* CtrlPanelFrm;
extern TQuickParamsFrm* QuickParamsFrm;
extern TPlayControlFrm* PlayControlFrm;
extern TAllParamsFrm* AllParamsFrm;

// The views' way into the main window's commands (views know nothing of the main window's class).
// The main window installs itself here when it is created.
extern TMainWindowLink* MainLink;
