#pragma once
// The single objects of the main window's periphery. Only the application reaches them; the views
// know the main window through MainLink (views/Globals.h). Each stays nullptr until its object
// exists.

class TMainApp;
class TToolBarFrm;
class TCtrlPanelFrm;

extern TMainApp* MainApp;
extern TToolBarFrm* ToolBarFrm;
extern TCtrlPanelFrm* CtrlPanelFrm;
