/*
 * Builds the tap surface's clip and stops its timeline at once.
 */
#include "game/TapPanel.h"

TapPanel::TapPanel() : rt::MovieClip("TapPanel") { stop(); }
