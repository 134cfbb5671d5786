// Input sits below the app loop: reaching up into it is what the allowed-includes check must refuse.
#include "engine/app/app.h"
#include "engine/input/input.h"
