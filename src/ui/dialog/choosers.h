#pragma once

#include "ui/dialog/choosefont.h"
#include "ui/dialog/colorchooser.h"

namespace tessavo::ui {

class ProjectNames;

// How the dialog's rows reach the pickers; both are replaceable so tests can answer without a
// window. `names`, the open project's, is what fields naming a resource complete from (none
// without a window that keeps them).
struct Choosers
{
    ColorChooser color = choose_color;
    FontChooser font = choose_font;
    const ProjectNames *names = nullptr;
};

} // namespace tessavo::ui
