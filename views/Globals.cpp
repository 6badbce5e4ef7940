#include "views/Globals.h"

TMainApp* MainApp = nullptr;
TPfDataAdapter* PfDataAdapter = nullptr;
TPFTools* PFTools = nullptr;
TToolBarFrm* ToolBarFrm = nullptr;
TVideoListFrm* VideoListFrm = nullptr;
TCtrlPanelFrm* CtrlPanelFrm = nullptr;
TQuickParamsFrm* QuickParamsFrm = nullptr;
TPlayControlFrm* PlayControlFrm = nullptr;
TAllParamsFrm* AllParamsFrm = nullptr;
TMainWindowLink* MainLink = nullptr;
