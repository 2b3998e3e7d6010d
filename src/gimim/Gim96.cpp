/*
 * Only tags the gimmick as a corner; Gim supplies the rest.
 */
#include "gimim/Gim96.h"

Gim96::Gim96() : Gim("Gim96") { shurui = KIND_CORNER; }
