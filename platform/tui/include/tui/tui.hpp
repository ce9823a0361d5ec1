// One include for all of the windowing framework.
#pragma once
// The whole windowing framework.
#include "tui/app.hpp"
#include "tui/cluster.hpp"
#include "tui/controls.hpp"
#include "tui/event.hpp"
#include "tui/filedialog.hpp"
#include "tui/geometry.hpp"
#include "tui/inputline.hpp"
#include "tui/lists.hpp"
#include "tui/menus.hpp"
#include "tui/msgbox.hpp"
#include "tui/objects.hpp"
#include "tui/statusline.hpp"
#include "tui/view.hpp"
#include "tui/window.hpp"
