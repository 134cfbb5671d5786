#pragma once
// The core sits below the UI widgets: a core header that names them runs against the table.
#include "engine/core/component.h"
#include "engine/ui/widgets.h"
