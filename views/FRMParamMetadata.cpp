/*
 * Names the empty tag data page and fixes its minimum height.
 */
#include "views/FRMParamMetadata.h"

TParamMetadataFrm::TParamMetadataFrm(QWidget* Parent) : QFrame(Parent) {
  setObjectName("ParamMetadataFrm");
  resize(216, 240);
  setMinimumHeight(240);
}
