// A die's source that reaches back into the table: the allowed-includes check must refuse it.
#include "dice/die.h"
#include "table/text_skript.h"
