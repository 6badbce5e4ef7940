/*
 * Storage for the window pointers that TMainApp sets and clears itself.
 */
#include "app/AppGlobals.h"

TMainApp* MainApp = nullptr;
TToolBarFrm* ToolBarFrm = nullptr;
TCtrlPanelFrm* CtrlPanelFrm = nullptr;
