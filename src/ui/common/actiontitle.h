#pragma once
// An action as the window names it beyond its own tile: its name and its palette tab.

#include "actions/action.h"

#include <QString>

namespace tessavo::ui {

// "Jump to Start (move)", both parts translated as the dialog and the tabs show them.
QString action_title(const actions::Action &action);

} // namespace tessavo::ui
