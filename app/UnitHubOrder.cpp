/*
 * Gives each of the hub's three listener lists its calling order, by the names the views listen
 * under.
 */
#include "app/UnitHubOrder.h"

#include "app/FRMCtrlPanel.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "views/FRMAllParams.h"
#include "views/FRMPlayControl.h"
#include "views/FRMQuickParams.h"
#include "views/FRMVideoList.h"

void OrderHubListeners(TPfDataAdapter& Hub) {
  Hub.ProfileListeners.SetOrder({TCtrlPanelFrm::HubName, TVideoListFrm::HubName,
                                 TQuickParamsFrm::HubName, MainWindowHubName,
                                 TAllParamsFrm::HubName});
  // Unlike the profile order, the main window comes first here and the media list is not named.
  Hub.ItemListeners.SetOrder({MainWindowHubName, TPlayControlFrm::HubName, TCtrlPanelFrm::HubName,
                              TQuickParamsFrm::HubName, TAllParamsFrm::HubName});
  Hub.ItemSettingsListeners.SetOrder(
      {TVideoListFrm::HubName, TQuickParamsFrm::HubName, TAllParamsFrm::HubName});
}
